#include "core/adapter_client_server.h"

#include "engine/director.h"
#include "engine/scheduler.h"

namespace {
AdapterClientServer* s_adapter = nullptr;
ClientManager* s_clientManager = nullptr;
ServerManager* s_serverManager = nullptr;
}  // namespace

AdapterClientServer* AdapterClientServer::getInstance() {
    if (!s_adapter) {
        auto* adapter = new AdapterClientServer();
        s_adapter = adapter;
        adapter->init();
    }
    return s_adapter;
}

void AdapterClientServer::destroyInstance() {
    if (s_adapter) {
        AdapterClientServer* adapter = s_adapter;
        s_adapter = nullptr;
        adapter->release();
    }
}

bool AdapterClientServer::hasInstance() {
    return s_adapter != nullptr;
}

// The node's own destructor drops its scheduled update.
AdapterClientServer::~AdapterClientServer() = default;

bool AdapterClientServer::init() {
    if (!Node::init()) {
        return false;
    }
    // Never in a scene, so scheduled unpaused: it runs whichever scene is showing.
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(
        this, eng::Scheduler::PRIORITY_NON_SYSTEM_MIN, false, [this](float dt) { update(dt); });
    return true;
}

void AdapterClientServer::update(float) {
    onProcessMessageFromClient();
    onProcessMessageFromServer();
}

void AdapterClientServer::addMessageClientSender(const MessageDocument& document) {
    clientToServer_.push_back(JsonHelper::convertDocumentToString(document));
}

void AdapterClientServer::addMessagServerSender(const MessageDocument& document) {
    serverToClient_.push_back(JsonHelper::convertDocumentToString(document));
}

void AdapterClientServer::onProcessMessageFromClient() {
    if (clientToServer_.empty()) {
        return;
    }
    // What is sent while this drain runs goes to the next one.
    std::vector<std::string> texts;
    texts.swap(clientToServer_);
    for (const std::string& text : texts) {
        const MessageDocument document = JsonHelper::parseStringToJson(text);
        ServerManager::getInstance()->onMessage(document);
    }
}

void AdapterClientServer::onProcessMessageFromServer() {
    if (serverToClient_.empty()) {
        return;
    }
    std::vector<std::string> texts;
    texts.swap(serverToClient_);
    for (const std::string& text : texts) {
        const MessageDocument document = JsonHelper::parseStringToJson(text);
        ClientManager::getInstance()->onMessage(document);
    }
}

ClientManager* ClientManager::getInstance() {
    if (!s_clientManager) {
        s_clientManager = new ClientManager();
    }
    return s_clientManager;
}

void ClientManager::destroyInstance() {
    delete s_clientManager;
    s_clientManager = nullptr;
}

void ClientManager::sendMessage(const MessageDocument& document) {
    AdapterClientServer::getInstance()->addMessageClientSender(document);
}

void ClientManager::onMessage(const MessageDocument& document) {
    const int id = JsonHelper::getInt(document, "message_id", 0);
    MessageHandler::getInstance()->postMessage(static_cast<MessageID>(id), document);
}

ServerManager* ServerManager::getInstance() {
    if (!s_serverManager) {
        s_serverManager = new ServerManager();
    }
    return s_serverManager;
}

void ServerManager::destroyInstance() {
    delete s_serverManager;
    s_serverManager = nullptr;
}

void ServerManager::sendMessage(const MessageDocument& document) {
    AdapterClientServer::getInstance()->addMessagServerSender(document);
}

void ServerManager::onMessage(const MessageDocument& document) {
    const int id = JsonHelper::getInt(document, "message_id", -1);
    MessageHandler::getInstance()->postMessage(static_cast<MessageID>(id), document);
}
