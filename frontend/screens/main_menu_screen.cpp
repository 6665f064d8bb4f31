/*
 * Describes the main menu almost wholly as tables, which the constructor hands to CycleScreen as
 * one ScreenSpec. Icons, texts and hot spots belong together only through icon numbers, matching
 * positions and matching delays, so a menu entry has to be changed in all three tables. The one
 * step in code adds the credits to the second text line before the loop starts.
 */
#include "frontend/screens/main_menu_screen.h"

#include "frontend/screen_states.h"
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/text_items.h"

namespace {

// These are the row numbers of kIcons, and kSpots names its icons by them; a row moved in one
// place only would make a press lead to another entry's screen.
enum Icon { Start, Stats, Research, Config, Exit };

// The four menu icons step 30 pixels left and 60 down, each delayed 500 ms more than the one
// above. The exit icon stands apart and shares the 1000 ms of the second entry.
const IconSpec kIcons[] = {
    {.model = "menu.dat/3dicons/start.3ds", .delayMs = 500, .x = 240, .y = 115, .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/stats.3ds", .delayMs = 1000, .x = 210, .y = 175, .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/research.3ds", .delayMs = 1500, .x = 180, .y = 235, .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/config.3ds", .delayMs = 2000, .x = 150, .y = 295, .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/x.3ds", .delayMs = 1000, .x = 585, .y = 40, .draw = DrawRockingIcon},
};

// The titles (the second font), then the credits (the first font).
const LineSpec kLines[] = {{.font = LineFont::B}, {.font = LineFont::A}};

// Each title stands 40 pixels right of and 25 above its icon, with its subtitle 30 lower, and
// shares the icon's delay. The icon at (240, 115) thus has its title at (280, 90) and its subtitle
// at (280, 120), all at 500 ms.
const TextSpec kTexts[] = {
    {.text = W1251F("Игра"), .delayMs = 500, .x = 280, .y = 90},
    {.text = W1251F("Начало игры!"), .delayMs = 500, .x = 280, .y = 120, .scale = 0.4f},
    {.text = W1251F("Статистика"), .delayMs = 1000, .x = 250, .y = 150},
    {.text = W1251F("Лучшие игроки и вооружение"), .delayMs = 1000, .x = 250, .y = 180, .scale = 0.4f},
    {.text = W1251F("Информация"), .delayMs = 1500, .x = 220, .y = 210},
    {.text = W1251F("Изучение тактических аспектов"), .delayMs = 1500, .x = 220, .y = 240, .scale = 0.4f},
    {.text = W1251F("Настройки"), .delayMs = 2000, .x = 190, .y = 270},
    {.text = W1251F("Настройка игры под ваш компьютер"), .delayMs = 2000, .x = 190, .y = 300, .scale = 0.4f},
    {.text = W1251F("Выход"), .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f, .placement = TextPlacement::Centred},
};

// Tested in this order; the menu icons' wide right margins take in their titles.
const HotSpotSpec kSpots[] = {
    {.icon = Exit, .state = StateQuit},
    {.icon = Start, .top = -30, .bottom = 30, .right = 320, .state = StateGameType},
    {.icon = Stats, .top = -30, .bottom = 30, .right = 320, .state = StateStatsMenu},
    {.icon = Research, .top = -30, .bottom = 30, .right = 320, .state = StateInfoMenu},
    {.icon = Config, .top = -30, .bottom = 30, .right = 320, .state = StateSettings},
};

// The lists are taken from the tables above, so a new row there needs no count changed here.
const ScreenSpec kSpec{.iconLight = 1.0f,
                       .icons = kIcons,
                       .lines = kLines,
                       .texts = kTexts,
                       .hotSpots = kSpots,
                       .idleResult = StatePublish,
                       .music = MusicOrder::ShuffleThenPlay};

// The credit lines: roles and who filled them (up to three pairs a line).
struct CreditLine {
  int y;
  // Roles at even places, names at odd ones. Places a row leaves out are null pointers, not empty
  // strings: the first row passes on four nulls, the last one two empty strings and two nulls.
  const char* pairs[6];
};
// The rows stand 20 pixels apart below the lowest menu entry, whose subtitle is at 300.
const CreditLine kCredits[] = {
    {360, {W1251F("Программа:  "), W1251F("команда проекта Краскобой")}},
    {380, {W1251F("Модели и картинки:  "), W1251F("набор данных проекта")}},
    {400, {W1251F("Звуки и музыка:  "), W1251F("синтезатор проекта")}},
    {420, {W1251F("Шрифты:  "), "DejaVu", W1251F("     Голоса:  "), "espeak-ng"}},
    {440, {W1251F("Сборка для Linux:  "), W1251F("команда проекта"), "", ""}},
};

}  // namespace

// The specification is a constant with static lifetime, so it outlives each screen object built on
// it.
MainMenuScreen::MainMenuScreen() : CycleScreen(kSpec) {}

// Runs once before the loop, so the credits are added a single time per visit.
void MainMenuScreen::BeforeLoop(ScreenRun& run) {
  // Index 1 is the second row of kLines, the one in font A, matching the run.fontA used below. The
  // size check avoids reading past the end when there is no such line.
  TextLine* credits = run.lines.size() > 1 ? run.lines[1] : nullptr;
  // The 6 must equal the length of CreditLine::pairs, as the places are passed one by one.
  for (const CreditLine& c : kCredits)
    AddCentredTextPairs(credits, run.fontA, 500, c.y, 6, 0.6f, 0.9f, c.pairs[0], c.pairs[1], c.pairs[2],
                        c.pairs[3], c.pairs[4], c.pairs[5]);
}
