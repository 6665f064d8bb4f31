/*
 * Lays out the settings screen as constant tables and ties its four sliders to the game's
 * settings. kSpec hands the icons, lines, texts and hot spots to CycleScreen; BeforeLoop adds
 * placeholder bars and values, Frame rewrites them from the getters, and OnPress turns an action
 * number back into a slider or into the defaults. The tables refer to each other by index, so the
 * Icon, Line and Action enums must keep step with the arrays. No slider value is kept here: it is
 * read through the getters and written through the setters.
 */
#include "frontend/screens/settings_screen.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "frontend/screen_states.h"
#include "game/records/default_records.h"
#include "game/records/settings.h"
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/text_items.h"
#include "menulib/text_line.h"

namespace {

constexpr int kSliders = 4;
// Multiplied by the frame's milliseconds, so a held button moves a slider equally fast at any
// frame rate: a 20 ms frame changes it by 0.01, and a full 1.0 takes 2000 ms.
constexpr float kSliderPerMs = 0.0005f;

// Icon order is drawing order.
enum Icon { Emblem, ControlsArrow, DefaultsArrow, Plus0, Minus0 = Plus0 + kSliders, Back = Minus0 + kSliders };
// Title, back, labels, then one line per bar and one per value.
enum Line { TitleLine, BackLine, LabelLine, BarLine0, ValueLine0 = BarLine0 + kSliders, kLineCount = ValueLine0 + kSliders };

// The number carries the slider's index: pluses are 2 to 5 and minuses 6 to 9. The arrow to the
// controls screen passes 0, as it only names a state.
enum Action { ActionDefaults = 1, ActionPlus0 = 2, ActionMinus0 = ActionPlus0 + kSliders };

// One slider: its getter and clamping setter, where its icons, bar and value stand.
struct Slider {
  float (*get)();
  void (*set)(float);
  int iconDelayMs, plusX, minusX, y;
  // The value has no x of its own: it is centred on barX, under its bar.
  int barDelayMs, barX, barY, valueDelayMs, valueY;
};
// Each row starts 500 ms after the one above it and stands 50 lower and 20 further left, which
// gives the slanted layout. Within a row the bar follows the icons by 300 ms and the value by 500
// ms, and barX is midway between the two icons: (600 + 480) / 2 = 540.
const Slider kSlidersTable[kSliders] = {
    {GetDetailLevel, SetDetailLevel, 500, 600, 480, 125, 800, 540, 110, 1000, 130},
    {GetMouseSensitivity, SetMouseSensitivity, 1000, 580, 460, 175, 1300, 520, 160, 1500, 180},
    {GetEffectsVolume, SetEffectsVolume, 1500, 560, 440, 225, 1800, 500, 210, 2000, 230},
    {GetMusicVolume, SetMusicVolume, 2000, 540, 420, 275, 2300, 480, 260, 2500, 280},
};

constexpr IconSpec SliderIcon(const char* model, int slider, bool plus) {
  const Slider& s = kSlidersTable[slider];
  return {.model = model, .delayMs = s.iconDelayMs, .endSize = 0.6f, .x = plus ? s.plusX : s.minusX, .y = s.y,
          .draw = DrawRockingIcon, .followLine = LabelLine};
}
constexpr IconSpec ArrowIcon(int delayMs, int x, int y) {
  return {.model = "menu.dat/3dicons/a-right.3ds", .delayMs = delayMs, .x = x, .y = y,
          .draw = DrawRockingIconMirrored, .followLine = LabelLine};
}
#define PLUS(i) SliderIcon("menu.dat/3dicons/plus.3ds", i, true)
#define MINUS(i) SliderIcon("menu.dat/3dicons/minus.3ds", i, false)
const IconSpec kIcons[] = {
    {.model = "menu.dat/3dicons/config.3ds", .delayMs = 1000, .endSize = 2.0f, .x = 80, .y = 80,
     .draw = DrawTumblingIcon, .speed = 0.003f, .followLine = LabelLine},
    ArrowIcon(2500, 110, 325),
    ArrowIcon(3000, 90, 375),
    PLUS(0), PLUS(1), PLUS(2), PLUS(3),
    MINUS(0), MINUS(1), MINUS(2), MINUS(3),
    {.model = "menu.dat/3dicons/a-left.3ds", .delayMs = 1000, .x = 585, .y = 40, .draw = DrawRockingIcon,
     .followLine = LabelLine},
};
#undef PLUS
#undef MINUS
// Catches an icon added to the enum or to the array alone: Back is 11, so there must be 12. It
// checks the count and not the order, so icons that change places must be moved in both by hand.
static_assert(std::size(kIcons) == Back + 1);

// Matched to Line by position; a row left out would be default-filled without a compile error.
// Bars take font A and values font B, the same fonts BeforeLoop passes for their items.
const LineSpec kLines[kLineCount] = {
    {.font = LineFont::B, .sway = false},
    {.font = LineFont::B},
    {.font = LineFont::A},
    {.font = LineFont::A}, {.font = LineFont::A}, {.font = LineFont::A}, {.font = LineFont::A},
    {.font = LineFont::B}, {.font = LineFont::B}, {.font = LineFont::B}, {.font = LineFont::B},
};

const TextSpec kTexts[] = {
    {.line = TitleLine, .text = W1251F("Настройки"), .x = 16, .y = 12},
    {.line = TitleLine, .text = W1251F("Настройка параметров игры"), .x = 16, .y = 42, .scale = 0.4f},
    {.line = BackLine, .text = W1251F("Назад"), .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f,
     .placement = TextPlacement::Centred},
    {.line = LabelLine, .text = W1251F("Детализация:"), .delayMs = 500, .x = 230, .y = 104},
    {.line = LabelLine, .text = W1251F("Уровень детализации"), .delayMs = 500, .x = 230, .y = 124, .scale = 0.6f},
    {.line = LabelLine, .text = W1251F("Чувствительность мыши:"), .delayMs = 1000, .x = 210, .y = 154},
    {.line = LabelLine, .text = W1251F("Изменение чувствительности мыши"), .delayMs = 1000, .x = 210, .y = 174,
     .scale = 0.6f},
    {.line = LabelLine, .text = W1251F("Эффекты:"), .delayMs = 1500, .x = 190, .y = 204},
    {.line = LabelLine, .text = W1251F("Изменение громкости эффектов"), .delayMs = 1500, .x = 190, .y = 224,
     .scale = 0.6f},
    {.line = LabelLine, .text = W1251F("Музыка:"), .delayMs = 2000, .x = 170, .y = 254},
    {.line = LabelLine, .text = W1251F("Изменение громкости музыки в игре"), .delayMs = 2000, .x = 170, .y = 274,
     .scale = 0.6f},
    {.line = LabelLine, .text = W1251F("Настройка управления"), .delayMs = 2500, .x = 150, .y = 304},
    {.line = LabelLine, .text = W1251F("Назначение новых управляющих клавиш"), .delayMs = 2500, .x = 150,
     .y = 324, .scale = 0.6f},
    {.line = LabelLine, .text = W1251F("Вернуть стандартные настройки"), .delayMs = 3000, .x = 130, .y = 354},
    {.line = LabelLine, .text = W1251F("Внимание! Все настройки будут потеряны"), .delayMs = 3000, .x = 130,
     .y = 374, .scale = 0.6f},
};

// Reaches far to the right so that the label beside the arrow can be pressed too: the arrow at x
// 110 has its text starting at x 150.
constexpr HotSpotSpec ArrowSpot(int icon, ScreenState state, int action) {
  return {.icon = icon, .top = -20, .left = -40, .bottom = 20, .right = 460, .state = state, .action = action,
          .beforeChoiceOnly = true, .group = 1};
}
constexpr HotSpotSpec SliderSpot(int icon, int action) {
  return {.icon = icon, .top = -20, .left = -20, .bottom = 20, .right = 20, .action = action, .group = 2};
}
// Back; the two arrows, the first pressed acting; then per slider its plus
// and its minus, the first pressed acting. Held, each acts every frame.
const HotSpotSpec kSpots[] = {
    {.icon = Back, .state = StateMainMenu},
    ArrowSpot(ControlsArrow, StateControls, 0),
    ArrowSpot(DefaultsArrow, 0, ActionDefaults),
    SliderSpot(Plus0 + 0, ActionPlus0 + 0), SliderSpot(Minus0 + 0, ActionMinus0 + 0),
    SliderSpot(Plus0 + 1, ActionPlus0 + 1), SliderSpot(Minus0 + 1, ActionMinus0 + 1),
    SliderSpot(Plus0 + 2, ActionPlus0 + 2), SliderSpot(Minus0 + 2, ActionMinus0 + 2),
    SliderSpot(Plus0 + 3, ActionPlus0 + 3), SliderSpot(Minus0 + 3, ActionMinus0 + 3),
};

const ScreenSpec kSpec{.icons = kIcons, .lines = kLines, .texts = kTexts, .hotSpots = kSpots,
                       .idleResult = StateIdleEnd};

}  // namespace

SettingsScreen::SettingsScreen() : CycleScreen(kSpec) {}

// Each mark stands for a tenth and lights once the value passes the middle of it. 0.5 is above
// 0.45 but not 0.55, so marks 0 to 4 light; 0.04 lights none and 0.96 already lights all ten.
std::string SettingsScreen::Bar(float value) {
  std::string bar(10, '|');
  for (int i = 0; i < 10; ++i)
    if (value > float(i) * 0.1f + 0.05f) bar[std::size_t(i)] = 'I';
  return bar;
}

// The factor 99 keeps a full setting at two digits: 1.0 gives "99", 0.5 gives 49.5 and so "49",
// and 0.05 gives 4.95 and so "04".
std::string SettingsScreen::Value(float value) {
  const double scaled = double(value) * 99.0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d", int(std::trunc(scaled)));
  return text;
}

// The placeholders have the lengths Frame will write, ten marks and two digits, so its texts
// replace them letter for letter.
void SettingsScreen::BeforeLoop(ScreenRun& run) {
  for (int i = 0; i < kSliders; ++i) {
    const Slider& s = kSlidersTable[i];
    AddCentredTextItem(run.LineAt(BarLine0 + i), run.fontA, s.barDelayMs, s.barX, s.barY, 1.0f, "||||||||||");
    AddCentredTextItem(run.LineAt(ValueLine0 + i), run.fontB, s.valueDelayMs, s.barX, s.valueY, 0.4f, "00");
  }
}

void SettingsScreen::Frame(ScreenRun& run) {
  // The bars and values follow the settings in place, the letters flying on.
  for (int i = 0; i < kSliders; ++i) {
    // Read afresh on each frame, so a change made by OnPress, the defaults included, shows without
    // any notice being passed.
    const float v = kSlidersTable[i].get();
    if (TextLine* bar = run.LineAt(BarLine0 + i)) bar->SetText(Bar(v).c_str());
    if (TextLine* value = run.LineAt(ValueLine0 + i)) value->SetText(Value(v).c_str());
  }
}

// Whatever is not ActionDefaults is taken for a slider and indexes the table unchecked, so a new
// action needs its own branch before that arithmetic.
void SettingsScreen::OnPress(ScreenRun& run, int action) {
  if (action == ActionDefaults) {
    // This changes the settings in memory; ScreenStateMachine::Dispatch calls SaveGameSettings
    // once the settings screen has returned.
    RestoreDefaultKeys();
    SetDetailLevel(0.5f);
    SetMouseSensitivity(0.5f);
    SetEffectsVolume(1.0f);
    SetMusicVolume(0.5f);
    return;
  }
  // Pluses are numbered below minuses: action 4 is the plus of slider 2 (4 - 2), action 8 its
  // minus (8 - 6).
  const bool plus = action < ActionMinus0;
  const Slider& s = kSlidersTable[plus ? action - ActionPlus0 : action - ActionMinus0];
  const float change = kSliderPerMs * float(run.frameMs);
  // The sum may step past either end of the range, since the setter clamps it.
  s.set(s.get() + (plus ? change : -change));
}
