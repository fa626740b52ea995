#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/message_handler.h"
#include "engine/node.h"

// The in-process transport between the screens and the offline server. Every send is queued as
// what the other end would read from its compact JSON text (JsonHelper::copyAsRead: the text's
// parse, without writing and reading the text); once per frame the transport posts the queued
// messages on the message bus: first everything the screens sent (the server's handlers run and
// queue their replies), then everything the server sent. The transport's update runs ahead of
// every other non-system per-frame update, right after the engine's timed actions.
class AdapterClientServer : public eng::Node {
  public:
    static AdapterClientServer* getInstance();
    static void destroyInstance();
    static bool hasInstance();

    bool init() override;
    void update(float dt) override;

    void addMessageClientSender(const MessageDocument& document);
    void addMessagServerSender(const MessageDocument& document);

    // The texts of the messages waiting for the next update, oldest first.
    const std::vector<std::string>& pendingClientMessages() const;
    const std::vector<std::string>& pendingServerMessages() const;
    // How many messages wait, without their texts.
    std::size_t pendingClientCount() const { return clientToServer_.messages.size(); }
    std::size_t pendingServerCount() const { return serverToClient_.messages.size(); }

    AdapterClientServer() = default;
    ~AdapterClientServer() override;

  private:
    void onProcessMessageFromClient();
    void onProcessMessageFromServer();

    // Queued messages, and the texts of those asked for (written when they are asked for). The
    // messages of one delivery share a pool, whose first chunk is kept from one delivery to the
    // next: a message costs no allocation of its own.
    struct Pool {
        static constexpr std::size_t kKeptBytes = 16 * 1024;
        Pool() : memory(kept.data(), kept.size()) {}
        std::array<char, kKeptBytes> kept;
        PoolAllocator memory;
    };
    struct Queue {
        std::unique_ptr<Pool> pool = std::make_unique<Pool>();
        std::unique_ptr<Pool> spare = std::make_unique<Pool>();
        std::vector<MessageDocument> messages;  // in the pool's memory
        mutable std::vector<std::string> texts;
        const std::vector<std::string>& textsOf() const;
        // Hands out the messages with the pool that holds them, and starts an empty queue.
        std::vector<MessageDocument> take(std::unique_ptr<Pool>& holding);
        // After a delivery: the pool is emptied and kept for a later one.
        void giveBack(std::unique_ptr<Pool> emptied);
    };
    Queue clientToServer_;
    Queue serverToClient_;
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
