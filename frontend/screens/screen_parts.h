// Pieces most menu screens share: the back arrow in the top right corner with
// its label beside it, and the emblem that tumbles in under the heading.
#pragma once
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/screen_cycle.h"

// "menu.dat/3dicons/a-left.3ds" flying in after 1000 ms to (585, 40), rocking.
inline IconSpec BackArrowIcon(int followLine) {
  return {.model = "menu.dat/3dicons/a-left.3ds", .x = 585, .y = 40, .draw = DrawRockingIcon,
          .followLine = followLine};
}
// An emblem (kept when not ready) flying in after 1000 ms to (80, 80) at size 2, tumbling slowly.
inline IconSpec EmblemIcon(const char* model, int followLine) {
  return {.model = model, .keepIfNotReady = true, .endSize = 2.0f, .x = 80, .y = 80, .draw = DrawTumblingIcon,
          .speed = 0.003f, .followLine = followLine};
}
// "Назад" centred under the back arrow.
inline TextSpec BackLabel(int line) {
  return {.line = line, .text = W1251F("Назад"), .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f,
          .placement = TextPlacement::Centred};
}
