#include "game/play/PlayContext.h"

namespace ZENTOVALE {

GameStatus PlayContext::status = static_cast<GameStatus>(0);

namespace {
PlayContext* (*g_source)() = nullptr;
}  // namespace

PlayContext* PlayContext::current() {
    return g_source ? g_source() : nullptr;
}

void PlayContext::setSource(PlayContext* (*source)()) {
    g_source = source;
}

}  // namespace ZENTOVALE
