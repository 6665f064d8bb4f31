// Writing to the match's log, which may be absent (tests) or closed.
#pragma once
#include "game/log.h"

#define MATCH_LOG(game, ...)                                                 \
  do {                                                                       \
    if ((game) != nullptr && (game)->log != nullptr) (game)->log->Printf(__VA_ARGS__); \
  } while (0)
