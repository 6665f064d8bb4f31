/*
 * Defines the information and statistics menus, two screens of three choices with one layout, as
 * constant tables. The position arrays place the icon, title and description of a choice, and its
 * hot spot is measured from that icon, so the parts move together. A hot spot carries the state
 * its choice leads to, and CycleScreen works from the finished specs. When left idle, both menus
 * give StateIdleEnd.
 */
#include "frontend/screens/choice_menu_screens.h"

#include <array>

#include "frontend/screen_states.h"
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"

namespace {

// Icon order is drawing order: the choices, the back arrow, the emblem.
enum Icon { Choice0, Choice1, Choice2, Back, Emblem };
// Line order is drawing order.
enum Line { BackLine, ChoiceLine, HeadingLine };

// Entries follow the Line values, by which the texts and icons refer to them.
const LineSpec kLines[] = {
    {.font = LineFont::B},
    {.font = LineFont::A},
    {.font = LineFont::B, .sway = false},
};

// Each choice's icon rests 40 pixels left of its title, 16 below its top.
constexpr int kChoiceX[3] = {240, 200, 160};
// Together with kChoiceX this makes the slant: each choice lies 70 lower and 40 further left than
// the one before, and appears 500 ms later.
constexpr int kChoiceY[3] = {180, 250, 320};
constexpr int kChoiceDelay[3] = {500, 1000, 1500};

// The arrow follows ChoiceLine, although its label is queued on BackLine.
constexpr IconSpec BackArrow() {
  return {.model = "menu.dat/3dicons/a-left.3ds", .delayMs = 1000, .x = 585, .y = 40, .draw = DrawRockingIcon,
          .followLine = ChoiceLine};
}
constexpr IconSpec EmblemIcon(const char* model) {
  return {.model = model, .delayMs = 1000, .endSize = 2.0f, .x = 80, .y = 80, .draw = DrawTumblingIcon,
          .speed = 0.003f, .followLine = ChoiceLine};
}

// Entries must keep the order of the Icon values, because the hot spots find their icon by that
// index; kStatsIcons keeps the same order.
const IconSpec kInfoIcons[] = {
    {.model = "menu.dat/gameicon/male1.3ds", .textureDir = kRecordIconFolder, .chrome = false,
     .delayMs = kChoiceDelay[0], .endSize = 0.4f, .x = kChoiceX[0], .y = kChoiceY[0], .draw = DrawSpinningIcon,
     .followLine = ChoiceLine},
    {.model = "menu.dat/gameicon/gunp.3ds", .textureDir = kRecordIconFolder, .delayMs = kChoiceDelay[1],
     .endSize = 0.7f, .x = kChoiceX[1], .y = kChoiceY[1], .draw = DrawTumblingIcon, .followLine = ChoiceLine,
     .timeScale = 0.5f},
    {.model = "menu.dat/3dicons/a-right.3ds", .delayMs = kChoiceDelay[2], .endSize = 1.0f, .x = kChoiceX[2],
     .y = kChoiceY[2], .draw = DrawRockingIconMirrored, .followLine = ChoiceLine},
    BackArrow(),
    EmblemIcon("menu.dat/3dicons/research.3ds"),
};

// The three arrows differ in place and delay, and the first alone is drawn without chrome.
constexpr IconSpec StatsChoice(int i) {
  return {.model = "menu.dat/3dicons/a-right.3ds", .chrome = i != 0, .delayMs = kChoiceDelay[i],
          .endSize = 1.1f, .x = kChoiceX[i], .y = kChoiceY[i], .draw = DrawRockingIconMirrored,
          .followLine = ChoiceLine};
}
const IconSpec kStatsIcons[] = {
    StatsChoice(0), StatsChoice(1), StatsChoice(2), BackArrow(), EmblemIcon("menu.dat/3dicons/stats.3ds"),
};

// The texts of one menu: heading, subtitle, three titles, three descriptions.
struct MenuTexts {
  const char* heading;
  const char* subtitle;
  const char* titles[3];
  const char* descriptions[3];
};

// Queued in the order heading, back, titles, descriptions.
std::array<TextSpec, 9> MenuTextSpecs(const MenuTexts& m) {
  // The braces fill entries 0 to 2; the loop puts the titles in 3 to 5 and the descriptions in 6
  // to 8.
  std::array<TextSpec, 9> texts{{
      {.line = HeadingLine, .text = m.heading, .x = 16, .y = 12},
      {.line = HeadingLine, .text = m.subtitle, .x = 16, .y = 42, .scale = 0.4f},
      {.line = BackLine, .text = W1251F("Назад"), .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f,
       .placement = TextPlacement::Centred},
  }};
  for (int i = 0; i < 3; ++i) {
    // For the second choice, at 200, 250, the title goes to 240, 234 and the description to 240,
    // 254, both after 1000 ms like the icon.
    texts[std::size_t(3 + i)] = {.line = ChoiceLine, .text = m.titles[i], .delayMs = kChoiceDelay[i],
                                 .x = kChoiceX[i] + 40, .y = kChoiceY[i] - 16};
    texts[std::size_t(6 + i)] = {.line = ChoiceLine, .text = m.descriptions[i], .delayMs = kChoiceDelay[i],
                                 .x = kChoiceX[i] + 40, .y = kChoiceY[i] + 4, .scale = 0.6f};
  }
  return texts;
}

const MenuTexts kInfo{W1251F("Информация"),
                      W1251F("Информация об игре"),
                      {W1251F("Игроки"), W1251F("Оружие"), W1251F("Карты")},
                      {W1251F("Полная информация о всех игроках"), W1251F("Информация об оружиии"),
                       W1251F("Полная информация и советы о картах")}};
const MenuTexts kStats{W1251F("Статистика"),
                       W1251F("Как хорошо вы играете?"),
                       {W1251F("Обзор игроков"), W1251F("Лучшие игроки"), W1251F("Лучшие винтовки")},
                       {W1251F("Просмотр рейтингов игроков"), W1251F("Лучшие игроки в Краскобой"),
                        W1251F("Рейтинг 5 лучших винтовок")}};

// Built ahead of the specs at the end, which refer to these arrays; they have to last as long as
// the screens do.
const std::array<TextSpec, 9> kInfoTexts = MenuTextSpecs(kInfo);
const std::array<TextSpec, 9> kStatsTexts = MenuTextSpecs(kStats);

// Back first; then the choices, whose rectangles take in title and
// description, stopping at the first pressed.
constexpr HotSpotSpec ChoiceSpot(int icon, ScreenState state) {
  // The edges are offsets from the icon: the first choice, at 240, 180, covers x 200 to 520 and y
  // 148 to 212. The second starts at y 218, so neighbours stay 6 pixels apart; making a rectangle
  // taller by more than that lets them overlap, and then the order in the list decides.
  return {.icon = icon, .top = -32, .left = -40, .bottom = 32, .right = 280, .state = state, .group = 1};
}
// Each choice's place in the list matches its title in kInfo, so reordering the titles means
// reordering the states here too; the same holds for kStatsSpots and kStats.
const HotSpotSpec kInfoSpots[] = {
    {.icon = Back, .state = StateMainMenu},
    ChoiceSpot(Choice0, StatePlayerInfo),
    ChoiceSpot(Choice1, StateWeaponInfo),
    ChoiceSpot(Choice2, StateArenaInfo),
};
const HotSpotSpec kStatsSpots[] = {
    {.icon = Back, .state = StateMainMenu},
    ChoiceSpot(Choice0, StatePlayersOverview),
    ChoiceSpot(Choice1, StateBestPlayers),
    ChoiceSpot(Choice2, StateBestRifles),
};

const ScreenSpec kInfoSpec{.icons = kInfoIcons,
                           .lines = kLines,
                           .texts = kInfoTexts,
                           .hotSpots = kInfoSpots,
                           .idleResult = StateIdleEnd};
// Sets its own icon light, while kInfoSpec leaves that field at its default.
const ScreenSpec kStatsSpec{.iconLight = 1.35f,
                            .icons = kStatsIcons,
                            .lines = kLines,
                            .texts = kStatsTexts,
                            .hotSpots = kStatsSpots,
                            .idleResult = StateIdleEnd};

}  // namespace

StatsMenuScreen::StatsMenuScreen() : CycleScreen(kStatsSpec) {}

// Passes its own spec through the base class, so the two menus differ in data and not in behaviour
// set here.
InfoMenuScreen::InfoMenuScreen() : StatsMenuScreen(kInfoSpec) {}
