/*
 * Carries messages between the client and server managers through two queues that are emptied once
 * per frame. A send copies the document into the sender's queue, and the update hands each copy to
 * the opposite manager, which posts it on the message bus under its id. Each queue swaps between
 * two memory pools, so messages being delivered and messages newly sent never share memory. The
 * adapter and both managers are created on first use and live until destroyed explicitly.
 */
#include "core/adapter_client_server.h"

#include <utility>

#include "core/json_helper.h"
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
        // Stored before init runs, so a getInstance call made during init gets this object and
        // does not create a second one.
        s_adapter = adapter;
        adapter->init();
    }
    return s_adapter;
}

void AdapterClientServer::destroyInstance() {
    if (s_adapter) {
        AdapterClientServer* adapter = s_adapter;
        // Cleared before the release, so hasInstance already answers false while the node is being
        // torn down. Messages still queued go with the node, and a later send creates a fresh
        // adapter.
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
    // Client messages go first so that a reply queued by a server handler is delivered in this
    // same update. A request sent by a screen in response to that reply waits for the next frame.
    onProcessMessageFromClient();
    onProcessMessageFromServer();
}

void AdapterClientServer::addMessageClientSender(const MessageDocument& document) {
    // The copy lives in the queue's current pool, so the sender may drop its document as soon as
    // the call returns.
    clientToServer_.messages.push_back(
        JsonHelper::copyAsRead(document, clientToServer_.pool->memory));
}

void AdapterClientServer::addMessagServerSender(const MessageDocument& document) {
    serverToClient_.messages.push_back(
        JsonHelper::copyAsRead(document, serverToClient_.pool->memory));
}

std::vector<MessageDocument> AdapterClientServer::Queue::take(std::unique_ptr<Pool>& holding) {
    std::vector<MessageDocument> taken;
    taken.swap(messages);
    // The texts match the messages by index, so they must be emptied together with them.
    texts.clear();
    holding = std::move(pool);
    // The spare is gone if an earlier batch is still out, as when a handler triggers another
    // drain; a new pool is then made.
    pool = spare ? std::move(spare) : std::make_unique<Pool>();
    return taken;
}

void AdapterClientServer::Queue::giveBack(std::unique_ptr<Pool> emptied) {
    emptied->memory.Clear();
    // Normally take has used up the spare and this refills it. If a nested drain has already
    // returned one, the extra pool is freed here.
    if (!spare) {
        spare = std::move(emptied);
    }
}

const std::vector<std::string>& AdapterClientServer::Queue::textsOf() const {
    // Converts only messages added since the last call: with three waiting and two texts cached,
    // just index 2 is written. This holds because messages are only appended or taken all at once.
    for (std::size_t i = texts.size(); i < messages.size(); ++i) {
        texts.push_back(JsonHelper::convertDocumentToString(messages[i]));
    }
    return texts;
}

const std::vector<std::string>& AdapterClientServer::pendingClientMessages() const {
    return clientToServer_.textsOf();
}

const std::vector<std::string>& AdapterClientServer::pendingServerMessages() const {
    return serverToClient_.textsOf();
}

void AdapterClientServer::onProcessMessageFromClient() {
    if (clientToServer_.messages.empty()) {
        return;
    }
    // What is sent while this drain runs goes to the next one.
    std::unique_ptr<Pool> pool;
    std::vector<MessageDocument> messages = clientToServer_.take(pool);
    for (MessageDocument& queued : messages) {
        // Moved into a local so that each document is destroyed right after its own delivery.
        const MessageDocument document = std::move(queued);
        ServerManager::getInstance()->onMessage(document);
    }
    // The documents use the pool's memory, so they have to be gone before giveBack clears it.
    messages.clear();
    clientToServer_.giveBack(std::move(pool));
}

void AdapterClientServer::onProcessMessageFromServer() {
    if (serverToClient_.messages.empty()) {
        return;
    }
    std::unique_ptr<Pool> pool;
    std::vector<MessageDocument> messages = serverToClient_.take(pool);
    for (MessageDocument& queued : messages) {
        const MessageDocument document = std::move(queued);
        ClientManager::getInstance()->onMessage(document);
    }
    // Same order as in the client drain: documents first, then their pool.
    messages.clear();
    serverToClient_.giveBack(std::move(pool));
}

ClientManager* ClientManager::getInstance() {
    if (!s_clientManager) {
        s_clientManager = new ClientManager();
    }
    return s_clientManager;
}

void ClientManager::destroyInstance() {
    // Deleting null does nothing, so this may be called before first use or twice.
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
    // Both directions share one bus, so requests and replies are told apart by id alone.
    const int id = JsonHelper::getInt(document, "message_id", -1);
    MessageHandler::getInstance()->postMessage(static_cast<MessageID>(id), document);
}
