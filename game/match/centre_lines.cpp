/*
 * Holds the match screen's centre texts and countdown in file-level state, each text copied and
 * cut at 127 characters.
 */
#include "game/match/centre_lines.h"

#include <cstdio>

namespace {
char g_lines[2][kCentreLineSize] = {};
char g_endText[kCentreLineSize] = {};
std::int32_t g_countdown = -1;
std::uint32_t g_stepTime = 0;

void Copy(char* to, const char* text) { std::snprintf(to, kCentreLineSize, "%s", text ? text : ""); }
}  // namespace

const char* CentreLine(int line) { return g_lines[line == 2 ? 1 : 0]; }
void SetCentreLine(int line, const char* text) { Copy(g_lines[line == 2 ? 1 : 0], text); }

void ShowCentreMessage(const char* text, std::int32_t countdown) {
  SetCentreLine(1, text);
  g_countdown = countdown;
}

std::int32_t CentreCountdown() { return g_countdown; }

void StepCentreCountdown(std::uint32_t now) {
  if (g_countdown == -1) return;
  // The unsigned difference stays right when the clock wraps. The step time stands still while
  // idle, so a countdown started after a pause steps on the next call.
  if (now - g_stepTime > 1000u) {
    --g_countdown;
    g_stepTime = now;
  }
}

const char* EndText() { return g_endText; }
void SetEndText(const char* text) { Copy(g_endText, text); }
