/*
 * Drives a match from a test: requests go in through the client side, frames are stepped on the
 * director, and messages reaching the registered screen are collected in a shared log that the
 * query helpers read. The set-up must run first, since it creates the director, server and screen
 * the other helpers use. Joining a table or taking the log empties it, so later checks see only
 * newer messages.
 */
#include "match/support/match_fixture.h"

#include "match/support/match_world.h"

#include "core/game_utils.h"
#include "rules/card_index_converter.h"

namespace match_test {

void MatchTest::SetUp() {
    MessagingTest::tearDownAll();
    resetMatchStatics();
    eng::seedSharedRandomEngine(2024);
    director = eng::Director::getInstance();
    director->runWithScene(eng::Node::create());
    AdapterClientServer::getInstance();
    startServerForMatches();
    setMoney(1000000);
    screen = new Screen();
    listen();
}

// Needs `screen` to exist, as handlers are registered under it. Kept apart from SetUp so that a
// test which tears messaging down can register the same screen again.
void MatchTest::listen() {
    for (MessageID id : screenMessageIds()) {
        MessageHandler::getInstance()->registerHandleMessage(
            screen, id, [this](MessageID received, const MessageDocument& document) {
                // Stored as frame number, space, JSON text, for example `57 {"message_id":113}`;
                // messagesOf relies on that first space.
                log.emplace_back(received, std::to_string(director->getTotalFrames()) + " " +
                                               JsonHelper::convertDocumentToString(document));
                if (onScreenMessage) {
                    onScreenMessage(received, document);
                }
            });
    }
}

void MatchTest::TearDown() {
    // Cleared first so that a test's callback, which may capture its locals, cannot run during the
    // shutdown below.
    onScreenMessage = nullptr;
    stopServerForMatches();
    // Must come before the release, while the pointer that keys the registrations is still valid.
    MessageHandler::unregisterHandleMessage(screen);
    screen->release();
    screen = nullptr;
    MessagingTest::tearDownAll();
    resetMatchStatics();
}

TienLenGameMatchManager* MatchTest::joinTable(int city, int table, double bet, int rule) {
    TableRunConfig config;
    config.city = city;
    config.table = table;
    config.bet = bet;
    config.rule = rule;
    // A failed join is reported but does not stop the test; the instance is still returned.
    EXPECT_TRUE(joinThroughServer(config)) << "city " << city << " table " << table;
    log.clear();
    return TienLenGameMatchManager::getInstance();
}

void MatchTest::request(int id) {
    ClientManager::getInstance()->sendMessage(makeMessage(id));
}

void MatchTest::play(const std::vector<int>& cards) {
    MessageDocument document = makeMessage(REQUEST_TL_PLAY_CARD);
    auto& allocator = document.GetAllocator();
    document.AddMember("result", 1, allocator);
    PoolValue list(rapidjson::kArrayType);
    for (int card : cards) {
        // Callers pass server card indices, while the message carries client ones.
        list.PushBack(CardIndexConverter::convertServerIndexToClientIndex(card), allocator);
    }
    document.AddMember("played_card", list, allocator);
    ClientManager::getInstance()->sendMessage(document);
}

void MatchTest::pass() {
    MessageDocument document = makeMessage(REQUEST_TL_PLAY_CARD);
    document.AddMember("result", 0, document.GetAllocator());
    ClientManager::getInstance()->sendMessage(document);
}

void MatchTest::sendText(const std::string& text) {
    AdapterClientServer::getInstance()->addMessageClientSender(JsonHelper::parseStringToJson(text));
}

std::vector<std::string> MatchTest::take() {
    std::vector<std::string> texts;
    for (const auto& [id, text] : log) {
        texts.push_back(text);
    }
    log.clear();
    return texts;
}

std::vector<std::string> MatchTest::messagesOf(MessageID id) const {
    std::vector<std::string> texts;
    for (const auto& [logged, text] : log) {
        if (logged == id) {
            texts.push_back(text.substr(text.find(' ') + 1));
        }
    }
    return texts;
}

// Steps before testing, so a condition that already holds still costs one frame; with zero seconds
// it returns false without stepping.
bool MatchTest::stepUntil(const std::function<bool()>& done, double seconds) {
    const double end = director->getFrameTime() + seconds;
    while (director->getFrameTime() < end) {
        director->stepFrames(1);
        if (done()) {
            return true;
        }
    }
    return false;
}

bool MatchTest::stepUntilMessage(MessageID id, double seconds) {
    return stepUntil(
        [this, id] {
            // Searches the whole log, so a message logged before the call also counts; clear the
            // log first to wait for a new one.
            for (const auto& entry : log) {
                if (entry.first == id) {
                    return true;
                }
            }
            return false;
        },
        seconds);
}

void MatchTest::setMoney(double money) {
    GameUtils::setDoubleForKeyUserDefault("user_money", money);
}

}  // namespace match_test
