// The match clock and the defenders' clock of the HUD.
#pragma once
#include <cstdint>

inline constexpr int kClockTextSize = 16;

// "%02d:%02d" of the time left of a match of `minutes` after `elapsedMs`;
// at timeLimit x 60 - 1 seconds it stops at "00:00" and timeUp becomes 1.
void MatchClockText(std::int32_t elapsedMs, std::int32_t minutes, char* out, std::int32_t* timeUp);
// "%d:%02d" of the defenders' five minutes: "4:59" down to "0:00", where it
// stops at 299 s and defenceUp becomes 1.
void DefenceClockText(std::int32_t elapsedMs, char* out, std::int32_t* defenceUp);
