/*
 * Lets the user put together a match from three independent columns, each run by a pager that
 * knows its records, texts and block of icons. A press is decoded into a column and a direction
 * and steps that pager; after the icons, a changed record is put up and its cursor stored as the
 * selection. Whether a created player exists is found out once before the loop and decides between
 * two layouts. Icon numbers are laid out in contiguous blocks, on which the pagers, the loops and
 * the hot spots depend.
 */
#include "frontend/screens/match_setup_screen.h"

#include <array>

#include "frontend/screen_states.h"
#include "frontend/screens/screen_parts.h"
#include "frontend/screens/record_icons.h"
#include "game/records/settings.h"
#include "host/text1251.h"
#include "menulib/icon3d.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/text_items.h"

namespace {

constexpr int kColumns = 3;
// Each block starts where the previous one ends, so the counts of models and pictures shift all
// later numbers by themselves. BeforeLoop runs from FirstModel up to the end of the buttons, so an
// icon placed among these blocks is moved along with them.
enum Icon {
  FirstModel = 0,
  FirstRifle = FirstModel + kBodyModels,
  FirstArena = FirstRifle + kGunModels,
  FirstButton = FirstArena + kArenaPictures,  // plus, minus of each column
  Back = FirstButton + 2 * kColumns,
  Decoration,
  Create,
  Start,
  kIconCount
};
// The order must match the rows of kLines; the pagers write to the first three.
enum Line { PlayerInfo, RifleInfo, ArenaInfo, Action, Empty, Heading };
// Hot-spot actions: plus of column c is 1 + c, minus 1 + kColumns + c.
constexpr int kPlus = 1, kMinus = 1 + kColumns;

// Plus and minus alternate: column 0 has FirstButton and FirstButton + 1, column 1 the next two.
int PlusIcon(int column) { return FirstButton + 2 * column; }
int MinusIcon(int column) { return FirstButton + 2 * column + 1; }

// Icons listed in drawing order: the shown record of each column, the plus
// and minus buttons, then the arrows and the emblem. The record icons and
// the buttons fly in only when there is a created player.
const auto kIcons = [] {
  std::array<IconSpec, kIconCount> icons{};
  // What the record icons of the three columns share. With flyIn off they wait for BeforeLoop,
  // which passes this delay to StartIconMove.
  const IconSpec record{.textureDir = kRecordIconFolder, .flyIn = false, .delayMs = 500, .followLine = Action};
  for (int i = 0; i < kBodyModels; ++i) {
    IconSpec s = WithModel(record, kBodyModelFiles[i]);
    s.chrome = false;
    // All body models take the same place, as do the rifles and the arenas in theirs; the pager's
    // ShowIcons decides which of them is seen.
    s.endSize = 0.6f, s.x = 135, s.y = 280, s.draw = DrawSpinningIcon;
    icons[std::size_t(FirstModel + i)] = s;
  }
  for (int i = 0; i < kGunModels; ++i) {
    IconSpec s = WithModel(record, kGunModelFiles[i]);
    s.endSize = 1.25f, s.x = 320, s.y = 240, s.draw = DrawTumblingIcon;
    icons[std::size_t(FirstRifle + i)] = s;
  }
  for (int i = 0; i < kArenaPictures; ++i) {
    IconSpec s = WithModel(record, kArenaIconFiles[i]);
    s.endSize = 1.55f, s.x = 505, s.y = 200, s.draw = DrawSpinningIcon;
    icons[std::size_t(FirstArena + i)] = s;
  }
  // The buttons stand 30 pixels either side of the column's centre, for column 0 at 105 and 165
  // around 135. These centres are repeated as the x of the record icons and the centred texts, so
  // a column must be moved in all these places.
  const int minusX[kColumns] = {105, 290, 475}, plusX[kColumns] = {165, 350, 535}, y[kColumns] = {420, 380, 340};
  for (int c = 0; c < kColumns; ++c) {
    const IconSpec button{.flyIn = false, .delayMs = 500, .endSize = 0.8f, .draw = DrawRockingIconMirrored,
                          .followLine = Action};
    icons[std::size_t(PlusIcon(c))] = WithModel(button, "menu.dat/3dicons/plus.3ds");
    icons[std::size_t(PlusIcon(c))].x = plusX[c], icons[std::size_t(PlusIcon(c))].y = y[c];
    icons[std::size_t(MinusIcon(c))] = WithModel(button, "menu.dat/3dicons/minus.3ds");
    icons[std::size_t(MinusIcon(c))].x = minusX[c], icons[std::size_t(MinusIcon(c))].y = y[c];
  }
  icons[Back] = BackArrowIcon(Empty);
  icons[Decoration] = EmblemIcon("menu.dat/3dicons/start.3ds", Empty);
  // Neither this arrow nor the next has a place here, because it depends on whether there are
  // created players; BeforeLoop supplies it.
  icons[Create] = {.model = "menu.dat/3dicons/a-right.3ds", .flyIn = false, .draw = DrawRockingIcon,
                   .followLine = Empty};
  icons[Start] = {.model = "menu.dat/3dicons/a-right.3ds", .flyIn = false, .draw = DrawRockingIcon,
                  .followLine = Empty};
  return icons;
}();

// The three info lines come from the pool, drawn first; the first draws it all.
const LineSpec kLines[] = {
    {.font = LineFont::A, .pooled = true}, {.font = LineFont::A, .pooled = true},
    {.font = LineFont::A, .pooled = true}, {.font = LineFont::B},
    {.font = LineFont::A},                 {.font = LineFont::B, .sway = false},
};

const TextSpec kTexts[] = {
    {.line = Heading, .text = W1251F("Игра"), .x = 16, .y = 12},
    {.line = Heading, .text = W1251F("Выбор типа игры"), .x = 16, .y = 42, .scale = 0.4f},
    BackLabel(Action),
};

const auto kSpots = [] {
  std::array<HotSpotSpec, 3 + 2 * kColumns> spots{};
  spots[0] = {.icon = Back, .state = StateMainMenu};
  spots[1] = {.icon = Create, .top = -30, .left = -30, .bottom = 36, .right = 30, .state = StatePlayerCreation};
  spots[2] = {.icon = Start, .top = -30, .left = -30, .bottom = 36, .right = 30, .state = StatePlayMatch};
  for (int c = 0; c < kColumns; ++c) {
    // The buttons name an action but no state, so a press is handled in OnPress and the screen
    // stays.
    spots[std::size_t(3 + c)] = {.icon = PlusIcon(c), .top = -24, .left = -24, .bottom = 28, .right = 24,
                                 .action = kPlus + c, .latched = true};
    spots[std::size_t(3 + kColumns + c)] = {.icon = MinusIcon(c), .top = -24, .left = -24, .bottom = 28,
                                            .right = 24, .action = kMinus + c, .latched = true};
  }
  return spots;
}();

const ScreenSpec kSpec{.icons = kIcons, .lines = kLines, .texts = kTexts, .hotSpots = kSpots,
                       .idleResult = StateIdleEnd};

const char* Nickname(const PlayerProfile& p) { return p.nickname; }
// Each row takes its text from the record through a function, so the same three rows serve
// whichever player is shown.
const PagerText<PlayerProfile> kPlayerTexts[] = {
    {.text = Nickname, .x = 135, .y = 320, .scale = 1.2f, .placement = TextPlacement::Centred},
    {.text = [](const PlayerProfile& p) -> const char* { return p.name; }, .x = 135, .y = 350, .scale = 0.9f,
     .placement = TextPlacement::Centred},
    {.text = [](const PlayerProfile& p) -> const char* { return p.motto; }, .x = 135, .y = 370, .scale = 0.6f,
     .delayMs = 50, .placement = TextPlacement::Centred},
};
const PagerText<WeaponRecord> kRifleTexts[] = {
    {.text = [](const WeaponRecord& w) -> const char* { return w.name; }, .x = 320, .y = 280, .scale = 1.2f,
     .placement = TextPlacement::Centred},
    {.text = [](const WeaponRecord& w) -> const char* { return w.type; }, .x = 320, .y = 310, .scale = 0.9f,
     .placement = TextPlacement::Centred},
};
// The middle row has a fixed label and no text function: it stays the same for each arena, and the
// size from the record follows to its right at x 510.
const PagerText<ArenaRecord> kArenaTexts[] = {
    {.text = [](const ArenaRecord& a) -> const char* { return a.name; }, .x = 505, .y = 240, .scale = 1.2f,
     .placement = TextPlacement::Centred},
    {.label = W1251F("Размер:"), .x = 445, .y = 274, .scale = 0.6f},
    {.text = [](const ArenaRecord& a) -> const char* { return a.size; }, .x = 510, .y = 270, .scale = 0.9f},
};

// The icon is picked by the record's own bodyModel, which counts from 0 within the block starting
// at FirstModel, just as the player creation stores it.
const PagerSpec<PlayerProfile> kPlayerPager{.filter = RecordFilter::Created,
                                            .texts = kPlayerTexts,
                                            .firstIcon = FirstModel,
                                            .iconCount = kBodyModels,
                                            .iconOf = [](const PlayerProfile& p) { return int(p.bodyModel); },
                                            .line = PlayerInfo};
const PagerSpec<WeaponRecord> kRiflePager{.sort = RecordSort::Catalogue,
                                          .texts = kRifleTexts,
                                          .firstIcon = FirstRifle,
                                          .iconCount = kGunModels,
                                          .iconOf = [](const WeaponRecord& w) { return int(w.gunModel); },
                                          .line = RifleInfo};
const PagerSpec<ArenaRecord> kArenaPager{.texts = kArenaTexts,
                                         .firstIcon = FirstArena,
                                         .iconCount = kArenaPictures,
                                         .iconOf = [](const ArenaRecord& a) { return int(a.picture); },
                                         .line = ArenaInfo};

}  // namespace

MatchSetupScreen::MatchSetupScreen()
    : CycleScreen(kSpec), players_(kPlayerPager), rifles_(kRiflePager), arenas_(kArenaPager) {}

// Sets up one of two layouts. With a created player the columns, buttons and both arrows come in;
// without one there is only a message and the creation arrow in the middle.
void MatchSetupScreen::BeforeLoop(ScreenRun& run) {
  const bool created = CountCreatedPlayers() > 0;
  TextLine* action = run.LineAt(Action);
  if (created) {
    AddCentredTextItem(action, run.fontB, 1000, 280, 80, 0.5f, W1251F("Создание игрока"));
    AddCentredTextItem(action, run.fontB, 1000, 420, 80, 0.5f, W1251F("Начать игру!"));
    // These icons have flyIn off and would not start by themselves. The loop stops before Back,
    // which is not part of the columns.
    for (int i = FirstModel; i < FirstButton + 2 * kColumns; ++i) {
      const IconSpec& s = kIcons[std::size_t(i)];
      StartIconMove(s.delayMs, s.endSize, icons[std::size_t(i)], s.x, s.y);
    }
  } else {
    AddCentredTextItem(action, run.fontB, 1000, 320, 360, 0.5f, W1251F("Создание игрока"));
  }
  // All three pagers get the same flag, so the rifle and arena columns stay out as well when there
  // is no player to equip.
  players_.Begin(run, created);
  if (!created) {
    TextLine* info = run.LineAt(PlayerInfo);
    AddCentredTextItem(info, run.fontA, 500, 320, 220, 1.2f, W1251F("Нет игроков"));
    AddCentredTextItem(info, run.fontA, 500, 320, 250, 0.8f, W1251F("Нажмите для создания вашего первого игрока!"));
  }
  rifles_.Begin(run, created);
  arenas_.Begin(run, created);
  if (created) {
    // The arrows stand 20 pixels above their labels, which were placed at y 80 with the same x.
    // The single arrow below likewise belongs to the label at (320, 360).
    StartIconMove(1000, 1.0f, icons[Create], 280, 60);
    StartIconMove(1000, 1.0f, icons[Start], 420, 60);
  } else {
    StartIconMove(1000, 1.0f, icons[Create], 320, 340);
  }
}

void MatchSetupScreen::Frame(ScreenRun& run) {
  players_.ShowIcons(run);
  rifles_.ShowIcons(run);
  arenas_.ShowIcons(run);
  // The pager's state stands in for the flag worked out in BeforeLoop, so the table of players is
  // not counted again each frame.
  const bool created = players_.Active();
  for (int c = 0; c < kColumns; ++c)
    run.iconShown[std::size_t(PlusIcon(c))] = run.iconShown[std::size_t(MinusIcon(c))] = created;
  // Create is left alone because it is offered in both layouts, whereas Start makes sense only
  // with a player.
  run.iconShown[Start] = created;
}

// The selection is stored only when a pager reports a change, so the settings follow the record on
// the screen and are not rewritten every frame.
void MatchSetupScreen::AfterIcons(ScreenRun& run) {
  if (players_.ShowIfChanged(run)) SetSelectedPlayer(players_.Cursor());
  if (rifles_.ShowIfChanged(run)) SetSelectedWeapon(rifles_.Cursor());
  if (arenas_.ShowIfChanged(run)) SetSelectedArena(arenas_.Cursor());
}

void MatchSetupScreen::OnPress(ScreenRun& run, int action) {
  // Undoes the numbering of the hot spots: action 5 gives (5 - 1) % 3 = 1, the rifles, and since 5
  // is not below kMinus (4) the step is backwards. Action 3 gives column 2, forwards.
  const int column = (action - kPlus) % kColumns;
  const int direction = action < kMinus ? 1 : -1;
  if (column == 0) players_.Step(run, direction);
  if (column == 1) rifles_.Step(run, direction);
  if (column == 2) arenas_.Step(run, direction);
}

// A record icon runs on its pager's time instead of the screen's. The blocks do not overlap, so at
// most one pager owns an icon; buttons, arrows and emblem fall through to the base class.
float MatchSetupScreen::IconTime(const ScreenRun& run, int icon, float t) {
  if (players_.Owns(icon)) return players_.IconTime(t);
  if (rifles_.Owns(icon)) return rifles_.IconTime(t);
  if (arenas_.Owns(icon)) return arenas_.IconTime(t);
  return CycleScreen::IconTime(run, icon, t);
}
