// Writing to the match's log, which may be absent (tests), switched off or
// closed; a line is only formatted when it can be written.
#pragma once
#include "game/log.h"

template <class G>
Log* MatchLogOf(const G* game) {
  return game != nullptr && game->log != nullptr && game->log->IsEnabled() ? game->log : nullptr;
}

#define MATCH_LOG(game, ...)                                          \
  do {                                                                \
    if (Log* matchLog_ = MatchLogOf(game)) matchLog_->Printf(__VA_ARGS__); \
  } while (0)
