#pragma once

#include <string>
#include <vector>

#include "core/message_handler.h"
#include "engine/node.h"

// The in-process transport between the screens and the offline server. Every send is written
// as compact JSON text and queued; once per frame the transport parses the queued texts again
// and posts them on the message bus: first everything the screens sent (the server's handlers
// run and queue their replies), then everything the server sent. The transport's update runs
// ahead of every other non-system per-frame update, right after the engine's timed actions.
class AdapterClientServer : public eng::Node {
  public:
    static AdapterClientServer* getInstance();
    static void destroyInstance();
    static bool hasInstance();

    bool init() override;
    void update(float dt) override;

    void addMessageClientSender(const MessageDocument& document);
    void addMessagServerSender(const MessageDocument& document);

    // The texts waiting for the next update, oldest first.
    const std::vector<std::string>& pendingClientMessages() const { return clientToServer_; }
    const std::vector<std::string>& pendingServerMessages() const { return serverToClient_; }

    AdapterClientServer() = default;
    ~AdapterClientServer() override;

  private:
    void onProcessMessageFromClient();
    void onProcessMessageFromServer();

    std::vector<std::string> clientToServer_;
    std::vector<std::string> serverToClient_;
};

// The screens' end of the transport.
class ClientManager {
  public:
    static ClientManager* getInstance();
    static void destroyInstance();

    void sendMessage(const MessageDocument& document);
    // A reply or push arrived: posted under its "message_id" (0 when it has none).
    void onMessage(const MessageDocument& document);

  private:
    ClientManager() = default;
};

// The offline server's end of the transport.
class ServerManager {
  public:
    static ServerManager* getInstance();
    static void destroyInstance();

    void sendMessage(const MessageDocument& document);
    // A request arrived: posted under its "message_id" (-1 when it has none).
    void onMessage(const MessageDocument& document);

  private:
    ServerManager() = default;
};
