// The whole road of one request through the in-process transport: build the document, write it
// as compact text, queue it, and in the next frame parse it again and dispatch it on the bus to
// the server's handler, which answers; the reply travels back the same way to a screen.
#include <benchmark/benchmark.h>

#include "core/adapter_client_server.h"
#include "core/message_handler.h"
#include "engine/director.h"
#include "engine/node.h"
#include "protocol/message_sender.h"

namespace {

struct Subscriber : eng::Node {};

void BM_PlayCardRoundTrip(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    AdapterClientServer::getInstance();
    Subscriber server, screen;
    std::int64_t handled = 0;
    MessageHandler::getInstance()->registerHandleMessage(
        &server, REQUEST_TL_PLAY_CARD, [](MessageID, const MessageDocument& request) {
            MessageDocument reply;
            reply.SetObject();
            reply.AddMember("message_id", RESPONSE_TL_PLAY_CARD, reply.GetAllocator());
            reply.AddMember("result", JsonHelper::getInt(request, "result", 0),
                            reply.GetAllocator());
            ServerManager::getInstance()->sendMessage(reply);
        });
    MessageHandler::getInstance()->registerHandleMessage(
        &screen, RESPONSE_TL_PLAY_CARD,
        [&handled](MessageID, const MessageDocument&) { ++handled; });
    const std::vector<int> cards{12, 13, 14, 15, 16};
    for (auto _ : state) {
        MessageSender::requestTienLenSendMainUserPlayCard(1, cards);
        director->step(1.0f / 60.0f);
    }
    state.counters["replies"] = static_cast<double>(handled);
    MessageHandler::destroyInstance();
    AdapterClientServer::destroyInstance();
    eng::Director::destroyInstance();
}
BENCHMARK(BM_PlayCardRoundTrip);

void BM_FlightNowRequestOnly(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    AdapterClientServer::getInstance();
    Subscriber server;
    MessageHandler::getInstance()->registerHandleMessage(
        &server, REQUEST_FLIGHT_NOW, [](MessageID, const MessageDocument& request) {
            benchmark::DoNotOptimize(JsonHelper::getDouble(request, "bet", 0));
        });
    for (auto _ : state) {
        MessageSender::requestFlightNow(2, 5, 5000, 1);
        director->step(1.0f / 60.0f);
    }
    MessageHandler::destroyInstance();
    AdapterClientServer::destroyInstance();
    eng::Director::destroyInstance();
}
BENCHMARK(BM_FlightNowRequestOnly);

}  // namespace

BENCHMARK_MAIN();
