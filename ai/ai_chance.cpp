/*
 * Serves percent draws from one replaceable source, falling back to the C library generator while
 * that source is empty.
 */
#include "ai/ai_chance.h"

#include <cstdlib>
#include <utility>

namespace {

// Built on the first call, so it is ready whenever a draw comes.
AiChance::DrawFunction& drawSource() {
    static AiChance::DrawFunction source;
    return source;
}

}  // namespace

int AiChance::draw() {
    const DrawFunction& source = drawSource();
    if (source) {
        return source();
    }
    return std::rand() % 100;
}

bool AiChance::accept(int percent) {
    return draw() <= percent;
}

void AiChance::setDrawFunction(DrawFunction function) {
    drawSource() = std::move(function);
}

void AiChance::resetDrawFunction() {
    drawSource() = nullptr;
}
