// The two centre lines of the match screen (line 1 messages, line 2 the
// protection countdown), the centre countdown that holds line 1's message,
// and the end text. Process-wide: they carry over from match to match.
#pragma once
#include <cstdint>

inline constexpr int kCentreLineSize = 128;

const char* CentreLine(int line);  // 1 or 2
void SetCentreLine(int line, const char* text);
// Line 1 shows the text while the countdown runs down from `countdown`
// (one step a second, idle at -1).
void ShowCentreMessage(const char* text, std::int32_t countdown);
std::int32_t CentreCountdown();
// Steps the countdown when more than 1000 ms passed since its last step.
void StepCentreCountdown(std::uint32_t now);
const char* EndText();
void SetEndText(const char* text);
