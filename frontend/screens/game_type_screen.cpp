#include "frontend/screens/game_type_screen.h"

#include <array>

#include "frontend/screen_states.h"
#include "frontend/screens/screen_parts.h"
#include "game/records/settings.h"
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"

namespace {

constexpr int kTypes = kGameTypeCount;
enum Icon { FirstArrow = 0, Back = kTypes, Decoration };
enum Line { BackLine, Choice, Heading };

struct GameTypeText {
  const char* title;
  const char* description;
};
const GameTypeText kTypeTexts[kTypes] = {
    {W1251F("Аркада"), W1251F("Стреляйте во все, что движется!")},
    {W1251F("Захват флага"), W1251F("Самый распространенный вариант игры")},
    {W1251F("Убийцы"), W1251F("Телохранители против убийц")},
    {W1251F("Защита и нападение"), W1251F("Один хорошо защищенный флаг и сильный отряд нападающих")},
    {W1251F("Игра без правил"), W1251F("Вы должны убить всех игроков на поле боя")},
    {W1251F("Игра по сети"), W1251F("Игра с вашими друзьями по сети")},
};

// The arcade and the network game start at once; the others are set up first.
ScreenState StateAfter(int type) { return type == 0 || type == kTypes - 1 ? StatePlayMatch : StateMatchSetup; }

// Arrow i stands at (240 - 20 i, 115 + 50 i), flying in 500 ms after the one above.
const auto kIcons = [] {
  std::array<IconSpec, kTypes + 2> icons{};
  for (int i = 0; i < kTypes; ++i)
    icons[std::size_t(i)] = {.model = "menu.dat/3dicons/a-right.3ds", .chrome = i != 0, .delayMs = 500 + 500 * i,
                             .endSize = 1.1f, .x = 240 - 20 * i, .y = 115 + 50 * i,
                             .draw = DrawRockingIconMirrored, .followLine = Choice};
  icons[Back] = BackArrowIcon(Choice);
  icons[Decoration] = EmblemIcon("menu.dat/3dicons/start.3ds", Choice);
  return icons;
}();

const LineSpec kLines[] = {
    {.font = LineFont::B},
    {.font = LineFont::A},
    {.font = LineFont::B, .sway = false},
};

// The titles first, then the descriptions 20 pixels under them.
const auto kTexts = [] {
  std::array<TextSpec, 3 + 2 * kTypes> texts{};
  texts[0] = {.line = Heading, .text = W1251F("Игра"), .x = 16, .y = 12};
  texts[1] = {.line = Heading, .text = W1251F("Выбор типа игры"), .x = 16, .y = 42, .scale = 0.4f};
  texts[2] = BackLabel(BackLine);
  for (int i = 0; i < kTypes; ++i) {
    texts[std::size_t(3 + i)] = {.line = Choice, .text = kTypeTexts[i].title, .delayMs = 500 + 500 * i,
                                 .x = 280 - 20 * i, .y = 100 + 50 * i};
    texts[std::size_t(3 + kTypes + i)] = {.line = Choice, .text = kTypeTexts[i].description,
                                          .delayMs = 500 + 500 * i, .x = 280 - 20 * i, .y = 120 + 50 * i,
                                          .scale = 0.6f};
  }
  return texts;
}();

// The back arrow first; then the arrows, whose areas take in their texts, down
// to the first one pressed. A type is stored only for the first choice.
const auto kSpots = [] {
  std::array<HotSpotSpec, 1 + kTypes> spots{};
  spots[0] = {.icon = Back, .state = StateMainMenu};
  for (int i = 0; i < kTypes; ++i)
    spots[std::size_t(1 + i)] = {.icon = FirstArrow + i, .top = -25, .left = -40, .bottom = 25, .right = 280,
                                 .state = StateAfter(i), .action = 1 + i, .beforeChoiceOnly = true, .group = 1};
  return spots;
}();

const ScreenSpec kSpec{.icons = kIcons, .lines = kLines, .texts = kTexts, .hotSpots = kSpots,
                       .idleResult = StateIdleEnd};

}  // namespace

GameTypeScreen::GameTypeScreen() : CycleScreen(kSpec) {}

void GameTypeScreen::OnPress(ScreenRun&, int action) { SetGameType(action - 1); }
