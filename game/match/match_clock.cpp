/*
 * Turns elapsed milliseconds into countdown text and sets a flag when the time is up.
 */
#include "game/match/match_clock.h"

#include <cstdio>

namespace {
constexpr std::int32_t kDefenceSeconds = 299;
std::int32_t AtLeast0(std::int32_t v) { return v < 0 ? 0 : v; }
}  // namespace

void MatchClockText(std::int32_t elapsedMs, std::int32_t minutes, char* out, std::int32_t* timeUp) {
  std::int32_t elapsed = AtLeast0(elapsedMs) / 1000;
  // For 20 minutes the limit is 1199 s, and 61 s elapsed shows 18:58. Without the stop the seconds
  // would start again at 59.
  const std::int32_t limit = minutes * 60 - 1;
  *timeUp = elapsed >= limit ? 1 : 0;
  if (*timeUp) elapsed = limit;
  std::snprintf(out, kClockTextSize, "%02d:%02d", AtLeast0(minutes - elapsed / 60 - 1),
                AtLeast0(59 - elapsed % 60));
}

void DefenceClockText(std::int32_t elapsedMs, char* out, std::int32_t* defenceUp) {
  std::int32_t elapsed = AtLeast0(elapsedMs) / 1000;
  *defenceUp = elapsed >= kDefenceSeconds ? 1 : 0;
  if (*defenceUp) elapsed = kDefenceSeconds;
  // 75 s elapsed shows 3:44.
  std::snprintf(out, kClockTextSize, "%d:%02d", AtLeast0(4 - elapsed / 60), AtLeast0(59 - elapsed % 60));
}
