#pragma once

#include <gtest/gtest.h>

#include "core/adapter_client_server.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/node.h"

// A fresh engine, buses and transport for every test; torn down in the program's order.
struct MessagingTest : ::testing::Test {
    void SetUp() override { tearDownAll(); }
    void TearDown() override { tearDownAll(); }

    static void tearDownAll() {
        MessageHandler::destroyInstance();
        NotificationManager::destroyInstance();
        ClientManager::destroyInstance();
        ServerManager::destroyInstance();
        AdapterClientServer::destroyInstance();
        eng::Director::destroyInstance();
    }

    // A subscriber: any reference-counted object serves as a removal key.
    struct Target : eng::Node {};
};

// A message document with only "message_id" (and, optionally, one int member).
inline MessageDocument makeMessage(int id) {
    MessageDocument document;
    document.SetObject();
    document.AddMember("message_id", id, document.GetAllocator());
    return document;
}
