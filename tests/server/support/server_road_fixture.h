#pragma once

// The offline server on the message road: the server fixture's store, clock, zone and data files,
// plus a fresh director (the virtual frame clock), message bus and transport, a writable folder of
// its own for the encoded files, and an overlay folder of data files searched before the shipped
// ones. Requests enter at the server's end of the transport as the transport hands them over
// (parsed from their text); the replies are taken from the transport's queue as the exact texts
// on the wire, and are then delivered to the screens' end in the next frame.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/adapter_client_server.h"
#include "core/message_handler.h"
#include "core/support/messaging_fixture.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/random.h"
#include "engine/director.h"
#include "engine/ref.h"
#include "server/server_offline.h"
#include "server/support/server_fixture.h"
#include "support/temp_folder.h"

namespace server_test {

class ServerRoad : public ServerState {
  protected:
    ServerRoad() : writable_("tl_server_road"), overlay_("tl_server_data") {
        tearDownRoad();
        resetServerRunStatics();
        eng::seedSharedRandomEngine(20240612);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setWritablePath(writable_.string());
        files->setSearchPaths({overlay_.string(), "data"});
        director_ = eng::Director::getInstance();
        director_->runWithScene(eng::Node::create());
        AdapterClientServer::getInstance();
    }
    ~ServerRoad() {
        tearDownRoad();
        resetServerRunStatics();
    }

    // The program's start: the server created, then the record prepared.
    ServerOffline* startServer() {
        ServerOffline* server = ServerOffline::getInstance();
        server->resetUserData();
        return server;
    }
    // A restart of the program on the same store and files.
    ServerOffline* restartServer() {
        ServerOffline::destroyInstance();
        eng::AutoreleasePool::drain();
        resetServerRunStatics();
        return startServer();
    }

    // One request text, handed to the server's end of the transport as the transport does
    // after parsing it: the texts the server queued in answer, in order, then delivered.
    std::vector<std::string> ask(const std::string& request) {
        ServerManager::getInstance()->onMessage(JsonHelper::parseStringToJson(request));
        std::vector<std::string> replies =
            AdapterClientServer::getInstance()->pendingServerMessages();
        director_->stepFrames(1);
        return replies;
    }

    // A data file of the overlay, found before the shipped one of the same name.
    void writeData(const std::string& name, const std::string& text) const {
        std::ofstream(overlay_.string() + "/" + name, std::ios::binary) << text;
    }
    void removeData(const std::string& name) const {
        std::remove((overlay_.string() + "/" + name).c_str());
    }

    // The encoded file's text, "<absent>" when there is none.
    static std::string encodedFile(const char* name) {
        return GameUtils::readStringFromFileDecode(name, "<absent>");
    }
    static void writeEncodedFile(const char* name, const std::string& text) {
        GameUtils::writeStringToFileEncode(name, text);
    }
    // A stored text value (decoded), "<absent>" when there is none.
    static std::string text(const std::string& key) {
        return GameUtils::getStringForKeyUserDefault(key, "<absent>");
    }
    static void setText(const std::string& key, const std::string& value) {
        GameUtils::setStringForKeyUserDefault(key, value);
    }

    static void tearDownRoad() {
        ServerOffline::destroyInstance();
        MessagingTest::tearDownAll();
        eng::AutoreleasePool::drain();
    }

    test_support::TempFolder writable_;
    test_support::TempFolder overlay_;
    eng::Director* director_ = nullptr;
};

class ServerRoadTest : public ::testing::Test, public ServerRoad {};

// Joins the texts of a reply list with line breaks, for readable failures.
inline std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += text + "\n";
    }
    return out;
}

}  // namespace server_test
