/*
 * Shows two ranking tables that share heading, icons and frame and differ in title and rows.
 * CycleScreen runs them from the constant specs; each BeforeLoop sorts its shared record table and
 * queues the column heads and rows as text items. The slant and the staggered appearance come only
 * from the x and delay worked out for each row. BestRiflesScreen replaces BeforeLoop completely
 * and takes the rest from BestPlayersScreen.
 */
#include "frontend/screens/best_lists_screens.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "frontend/screen_states.h"
#include "game/records/record_layouts.h"
#include "game/records/record_tables.h"
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/text_items.h"

namespace {

// Line order is drawing order; every line fades out all its letters.
enum Line { ActionLine, HeadingLine, TableLine };
// Indexes into kIcons; the hot spot names Back by it, so both orders must agree.
enum Icon { Back, Emblem };

constexpr int kBestPlayers = 10;
constexpr int kBestRifles = 5;
constexpr int kTenthRankX = 104;  // not the 110 the slant would give

// One entry for each Line value, in the same order, since texts and BeforeLoop pick their line by
// that number.
const LineSpec kLines[] = {
    {.font = LineFont::B, .exitCommand = 5},
    {.font = LineFont::B, .sway = false, .exitCommand = 5},
    {.font = LineFont::A, .exitCommand = 5},
};
const IconSpec kIcons[] = {
    {.model = "menu.dat/3dicons/a-left.3ds", .delayMs = 1000, .x = 585, .y = 40, .draw = DrawRockingIcon,
     .followLine = ActionLine},
    {.model = "menu.dat/3dicons/stats.3ds", .keepIfNotReady = true, .delayMs = 1000, .endSize = 2.0f, .x = 80,
     .y = 80, .draw = DrawTumblingIcon, .speed = 0.003f, .followLine = ActionLine},
};
const HotSpotSpec kSpots[] = {{.icon = Back, .state = StateStatsMenu}};

std::array<TextSpec, 4> HeadingTexts(const char* title) {
  return {{
      {.line = HeadingLine, .text = W1251F("Статистика"), .x = 16, .y = 12},
      {.line = HeadingLine, .text = W1251F("Как хорошо вы играете?"), .x = 16, .y = 42, .scale = 0.4f},
      {.line = HeadingLine, .text = title, .delayMs = 1000, .x = 16, .y = 82, .scale = 0.8f},
      {.line = ActionLine, .text = W1251F("Назад"), .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f,
       .placement = TextPlacement::Centred},
  }};
}
// TableSpec takes a span, which owns nothing, so the texts live in named constants defined ahead
// of the specs that refer to them.
const std::array<TextSpec, 4> kPlayersTexts = HeadingTexts(W1251F("Лучшие игроки"));
const std::array<TextSpec, 4> kRiflesTexts = HeadingTexts(W1251F("Лучшие винтовки"));

constexpr ScreenSpec TableSpec(std::span<const TextSpec> texts) {
  return {.icons = kIcons, .lines = kLines, .texts = texts, .hotSpots = kSpots, .idleResult = StateMainMenu};
}
const ScreenSpec kPlayersSpec = TableSpec(kPlayersTexts);
const ScreenSpec kRiflesSpec = TableSpec(kRiflesTexts);

// A record's text field as a terminated copy.
template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(FieldText(field));
}

}  // namespace

BestPlayersScreen::BestPlayersScreen() : CycleScreen(kPlayersSpec) {}

void BestPlayersScreen::BeforeLoop(ScreenRun& run) {
  TextLine* line = run.LineAt(TableLine);
  Font* font = run.fontA;
  PlayerProfileTable& players = GetPlayerProfiles();
  // Sorting comes first because the loop below takes a record's index for its rank: index 0 is
  // shown as number 1. The order changes for all users of the shared table.
  players.SortByRating();
  AddTextItem(line, font, 500, 240, 180, 0.6f, W1251F("Кличка"));
  AddCentredTextItem(line, font, 500, 450, 180, 0.6f, W1251F("Всего"));
  AddCentredTextItem(line, font, 500, 490, 180, 0.6f, W1251F("Побед"));
  AddCentredTextItem(line, font, 500, 530, 180, 0.6f, W1251F("Пораж."));
  // With fewer than ten records only those are shown; an empty table leaves just the column heads.
  const int rows = std::min(RecordCount(players), kBestPlayers);
  for (int i = 0; i < rows; ++i) {
    const PlayerProfile* p = players.Get(i);
    // Each row is 20 lower, 10 further left and 200 ms later: row 0 has y 200, delay 500 and x
    // 230, row 9 has y 380, delay 2300 and x 140.
    const int y = 200 + 20 * i, delay = 500 + 200 * i, x = 230 - 10 * i;
    AddNumberItem(line, font, delay, i == kBestPlayers - 1 ? kTenthRankX : 200 - 10 * i, y, 1.0f, i + 1);
    // The string made by Text lasts only until this call ends, so its pointer must not be kept for
    // later use.
    AddTextItem(line, font, delay, x, y, 1.0f, Text(p->nickname).c_str());
    // The number columns are offsets from the row's x, so they slant along with the nickname: the
    // games stand at 440 in the first row and 350 in the tenth.
    AddNumberItem(line, font, delay, x + 210, y, 1.0f, p->games);
    AddNumberItem(line, font, delay, x + 250, y, 1.0f, p->wins);
    AddNumberItem(line, font, delay, x + 290, y, 1.0f, p->losses);
  }
}

BestRiflesScreen::BestRiflesScreen() : BestPlayersScreen(kRiflesSpec) {}

void BestRiflesScreen::BeforeLoop(ScreenRun& run) {
  TextLine* line = run.LineAt(TableLine);
  Font* font = run.fontA;
  WeaponTable& rifles = GetWeaponTable();
  rifles.SortByRating(0);
  // The heads appear from left to right at 600 to 1000 ms, each at the same moment as the first
  // row's cell below it.
  AddTextItem(line, font, 600, 190, 180, 0.6f, W1251F("Название"));
  AddTextItem(line, font, 700, 340, 180, 0.6f, W1251F("Тип"));
  AddCentredTextItem(line, font, 800, 450, 180, 0.6f, W1251F("Всего"));
  AddCentredTextItem(line, font, 900, 490, 180, 0.6f, W1251F("Побед"));
  AddCentredTextItem(line, font, 1000, 530, 180, 0.6f, W1251F("Пораж."));
  const int rows = std::min(RecordCount(rifles), kBestRifles);
  for (int i = 0; i < rows; ++i) {
    const WeaponRecord* w = rifles.Get(i);
    // Row 0 has y 200, d 600 and x 180; row 4 has y 320, d 1400 and x 140. The cells of a row come
    // 100 ms apart, from the rank at d - 100 to the losses at d + 400, so a row is still filling
    // when the next one starts.
    const int y = 200 + 30 * i, d = 600 + 200 * i, x = 180 - 10 * i;
    AddNumberItem(line, font, d - 100, x - 30, y, 1.0f, i + 1);
    AddTextItem(line, font, d, x, y, 1.0f, Text(w->name).c_str());
    AddTextItem(line, font, d + 100, x + 150, y, 1.0f, Text(w->type).c_str());
    AddNumberItem(line, font, d + 200, x + 260, y, 1.0f, w->games);
    AddNumberItem(line, font, d + 300, x + 300, y, 1.0f, w->wins);
    AddNumberItem(line, font, d + 400, x + 340, y, 1.0f, w->losses);
  }
}
