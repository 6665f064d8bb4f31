/*
 * Pages through the user-created player profiles, or shows an empty-list message when there are
 * none. BeforeLoop counts those profiles and passes the answer to the pager as its active flag,
 * which then decides each frame whether plus, minus and a body model appear. A press moves the
 * pager's cursor through OnPress, and AfterIcons queues the new record's texts. BeforeLoop has to
 * come first, because Begin sorts the table and resets the state the other methods read.
 */
#include "frontend/screens/players_overview_screen.h"

#include "frontend/screen_states.h"
#include "frontend/screens/screen_parts.h"
#include "frontend/screens/record_icons.h"
#include "host/text1251.h"
#include "menulib/icon3d.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/text_items.h"

namespace {

// The order must match kIcons entry for entry, since hot spots, icon moves and the pager use these
// values as indexes. The models come first, so the pager's run is 0 to 3 and Back is 4.
enum Icon { Male1, Male2, Female1, Female2, Back, Decoration, Plus, Minus };
// These index kLines, so Info must stay on the pooled entry, whose line the pager releases and
// replaces at each step.
enum Line { Info, Action, Heading };
enum Press { StepForward = 1, StepBack };

// The body models wait in one place; only the shown one is drawn.
const IconSpec kModel{.textureDir = kRecordIconFolder, .chrome = false, .delayMs = 500, .endSize = 0.9f,
                      .x = 135, .y = 320, .draw = DrawSpinningIcon, .followLine = Action};

// Drawn in this order: the shown model, back arrow, emblem, plus, minus.
const IconSpec kIcons[] = {
    WithModel(kModel, kBodyModelFiles[0]),
    WithModel(kModel, kBodyModelFiles[1]),
    WithModel(kModel, kBodyModelFiles[2]),
    WithModel(kModel, kBodyModelFiles[3]),
    BackArrowIcon(Action),
    EmblemIcon("menu.dat/3dicons/stats.3ds", Action),
    // Started only when there is a player to page through.
    {.model = "menu.dat/3dicons/plus.3ds", .flyIn = false, .x = 540, .y = 280, .draw = DrawRockingIcon,
     .followLine = Action},
    {.model = "menu.dat/3dicons/minus.3ds", .flyIn = false, .x = 540, .y = 180, .draw = DrawRockingIcon,
     .followLine = Action},
};

const LineSpec kLines[] = {
    {.font = LineFont::A, .pooled = true},
    {.font = LineFont::B, .exitCommand = 5},
    {.font = LineFont::B, .sway = false, .exitCommand = 5},
};

// The words for minus and plus are absent here because BeforeLoop adds them only when there is a
// player to page through.
const TextSpec kTexts[] = {
    {.line = Heading, .text = W1251F("Статистика"), .x = 16, .y = 12},
    {.line = Heading, .text = W1251F("Как хорошо вы играете?"), .x = 16, .y = 42, .scale = 0.4f},
    {.line = Heading, .text = W1251F("Обзор игроков"), .delayMs = 1000, .x = 16, .y = 82, .scale = 0.8f},
    BackLabel(Action),
};

const HotSpotSpec kSpots[] = {
    {.icon = Back, .state = StateStatsMenu},
    {.icon = Plus, .action = StepForward, .latched = true},
    {.icon = Minus, .action = StepBack, .latched = true},
};

const ScreenSpec kSpec{.icons = kIcons,
                       .lines = kLines,
                       .texts = kTexts,
                       .hotSpots = kSpots,
                       .idleResult = StateMainMenu,
                       .requireAllIcons = true};

// Labels and values are separate items paired by delay: the motto's label and its value both wait
// 50 ms. A value stands 4 pixels above its label, such as the name at 220 against 224.
const PagerText<PlayerProfile> kProfileTexts[] = {
    {.text = [](const PlayerProfile& p) -> const char* { return p.nickname; }, .x = 209, .y = 180, .scale = 1.4f},
    {.label = W1251F("Имя:"), .x = 210, .y = 224, .scale = 0.6f},
    {.label = W1251F("Девиз:"), .x = 210, .y = 254, .scale = 0.6f, .delayMs = 50},
    {.label = W1251F("Сыграно игр:"), .x = 210, .y = 284, .scale = 0.6f, .delayMs = 100},
    {.label = W1251F("Побед:"), .x = 210, .y = 314, .scale = 0.6f, .delayMs = 150},
    {.label = W1251F("Поражений:"), .x = 210, .y = 344, .scale = 0.6f, .delayMs = 200},
    {.text = [](const PlayerProfile& p) -> const char* { return p.name; }, .x = 280, .y = 220, .scale = 0.9f},
    {.text = [](const PlayerProfile& p) -> const char* { return p.motto; }, .x = 280, .y = 250, .scale = 0.9f,
     .delayMs = 50},
    {.number = [](const PlayerProfile& p) { return p.games; }, .x = 320, .y = 280, .scale = 0.9f, .delayMs = 100},
    {.number = [](const PlayerProfile& p) { return p.wins; }, .x = 320, .y = 310, .scale = 0.9f, .delayMs = 150},
    {.number = [](const PlayerProfile& p) { return p.losses; }, .x = 320, .y = 340, .scale = 0.9f, .delayMs = 200},
};

// The filter tests userCreated just as CountCreatedPlayers does, so the pager is made active only
// when it has a record to show.
const PagerSpec<PlayerProfile> kPager{.filter = RecordFilter::Created,
                                      .texts = kProfileTexts,
                                      .firstIcon = Male1,
                                      .iconCount = kBodyModels,
                                      .iconOf = [](const PlayerProfile& p) { return int(p.bodyModel); },
                                      .line = Info};

}  // namespace

PlayersOverviewScreen::PlayersOverviewScreen() : CycleScreen(kSpec), pager_(kPager) {}

void PlayersOverviewScreen::BeforeLoop(ScreenRun& run) {
  const bool created = CountCreatedPlayers() > 0;
  TextLine* info = run.LineAt(Info);
  TextLine* action = run.LineAt(Action);
  if (!created) {
    // The message can stand on the pager's own line, because an inactive pager queues no texts
    // there.
    AddCentredTextItem(info, run.fontA, 500, 320, 220, 1.2f, W1251F("Список пуст"));
    AddCentredTextItem(info, run.fontA, 500, 320, 250, 0.8f, W1251F("На вашем компьютере нет пока игроков"));
  } else {
    StartIconMove(1000, 1.0f, icons[Minus], 540, 180);
    StartIconMove(1000, 1.0f, icons[Plus], 540, 280);
    AddCentredTextItem(action, run.fontB, 1000, 540, 195, 0.5f, W1251F("Назад"));
    AddCentredTextItem(action, run.fontB, 1000, 540, 295, 0.5f, W1251F("Далее"));
  }
  pager_.Begin(run, created);
}

void PlayersOverviewScreen::Frame(ScreenRun& run) {
  pager_.ShowIcons(run);
  // ShowIcons switches only the pager's own run, so plus and minus need this separate step.
  run.iconShown[Plus] = run.iconShown[Minus] = pager_.Active();
}

void PlayersOverviewScreen::AfterIcons(ScreenRun& run) { pager_.ShowIfChanged(run); }

void PlayersOverviewScreen::OnPress(ScreenRun& run, int action) {
  pager_.Step(run, action == StepForward ? 1 : -1);
}

// Body models run on the pager's time, which starts again at each change of record, so each new
// model begins its turn from the same time value. The other icons keep the cycle's time.
float PlayersOverviewScreen::IconTime(const ScreenRun& run, int icon, float t) {
  return pager_.Owns(icon) ? pager_.IconTime(t) : CycleScreen::IconTime(run, icon, t);
}
