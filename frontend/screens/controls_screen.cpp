/*
 * Each frame puts up the name of the current action once, then scans the keyboard for a key going
 * down; that key's scan code goes into the key map and the next action follows. The action table
 * fixes the order and the slots, and the key name table is indexed by scan code minus one. One
 * counter drives both the table row and the place on the screen. The counter and its two
 * companions are reset before the loop, which the frame code relies on.
 */
#include "frontend/screens/controls_screen.h"

#include "frontend/screen_states.h"
#include "game/records/key_map.h"
#include "game/records/record_tables.h"
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/text_items.h"
#include "menulib/text_line.h"
#include "platform/keyboard.h"

// The row number is the step at which an action is asked for and also sets how far down its name
// stands, so moving a row changes both. The slot travels with its name, so the order here has no
// effect on which slot a key lands in.
const ControlAction kControlActionTable[kControlActions] = {
    {W1251F("Поворот налево"), KeyTurnLeft},
    {W1251F("Поворот направо"), KeyTurnRight},
    {W1251F("Шаг влево"), KeyStepLeft},
    {W1251F("Шаг вправо"), KeyStepRight},
    {W1251F("Движение вперед"), KeyForward},
    {W1251F("Движение назад"), KeyBack},
    {W1251F("Взгляд вверх"), KeyLookUp},
    {W1251F("Взгляд вниз"), KeyLookDown},
    {W1251F("Режим сдвига"), KeyStrafeMode},
    {W1251F("Выстрел"), KeyFire},
    {W1251F("Перезарядка обоймы"), KeyReloadMagazine},
    {W1251F("Перезарядка баллона"), KeyReloadTank},
    {W1251F("Присесть"), KeyCrouch},
    {W1251F("Бег"), KeyRun},
};

// As the keyboard reports them, spelled as the game always has (0x0C ends in
// a Cyrillic letter; 0x08 and 0x3E have no key after the word).
const char* const kKeyNameTable[kNamedScanCodes] = {
    "Esc", W1251F("Клавиша 1"), W1251F("Клавиша 2"), W1251F("Клавиша 3"), W1251F("Клавиша 4"),
    W1251F("Клавиша 5"), W1251F("Клавиша 6"), W1251F("Клавиша"), W1251F("Клавиша 8"), W1251F("Клавиша 9"),
    W1251F("Клавиша 0"), W1251F("Клавиша x0С"), W1251F("Клавиша x0D"), "Backspace", "Tab",
    W1251F("Клавиша Q"), W1251F("Клавиша W"), W1251F("Клавиша E"), W1251F("Клавиша R"), W1251F("Клавиша T"),
    W1251F("Клавиша Y"), W1251F("Клавиша U"), W1251F("Клавиша I"), W1251F("Клавиша O"), W1251F("Клавиша P"),
    W1251F("Клавиша x1A"), W1251F("Клавиша x11B"), "Enter", W1251F("Правый Shift"), W1251F("Клавиша A"),
    W1251F("Клавиша S"), W1251F("Клавиша D"), W1251F("Клавиша F"), W1251F("Клавиша G"), W1251F("Клаивша H"),
    W1251F("Клавиша J"), W1251F("Клавиша K"), W1251F("Клавиша L"), W1251F("Клавиша x27"),
    W1251F("Клавиша x28"), W1251F("Клавиша x29"), W1251F("Левый Shift"), W1251F("Клавиша x2B"),
    W1251F("Клавиша Z"), W1251F("Клавиша X"), W1251F("Клавиша C"), W1251F("Клавиша V"), W1251F("Клавиша B"),
    W1251F("Клавиша N"), W1251F("Клавиша M"), W1251F("Клавиша x23"), W1251F("Клавиша x34"),
    W1251F("Клавиша x35"), W1251F("Правый Shift"), W1251F("Клавиша x37"), W1251F("Левый Alt"),
    W1251F("Пробел"), "Caps Lock", W1251F("Клавиша F1"), W1251F("Клавиша F2"), W1251F("Клавиша F3"),
    W1251F("Клавиша"), W1251F("Клавиша F5"), W1251F("Клавиша F6"), W1251F("Клавиша F7"), W1251F("Клавиша F8"),
    W1251F("Клавиша F9"), W1251F("Клавиша F10"), "Num Lock", W1251F("Клавиша x46"), "Home",
    W1251F("Стрелка вверх"), "Page Up", W1251F("Клавиша x4A"), W1251F("Стрелка влево"), "Center",
    W1251F("Стрелка вправо"), W1251F("Клавиша x4E"), "End", W1251F("Стрелка вниз"), "Page Down", "Insert",
    "Delete", W1251F("Клавиша x54"), W1251F("Клавиша x55"), W1251F("Клавиша x56"), W1251F("Клавиша F11"),
    W1251F("Клавиша F12"), W1251F("Клавиша x59"), W1251F("Правый Ctrl"), W1251F("Клавиша x5B"),
    W1251F("Правый Alt"), W1251F("Клавиша x5D"), W1251F("Клавиша x5E"), W1251F("Клавиша x5F"),
};

namespace {

enum Icon { Emblem, Back };
enum Line { TitleLine, BackLine, NamesLine };

constexpr float kNameScale = 0.8f;
constexpr int kNameLetterDelayMs = 1;

const IconSpec kIcons[] = {
    {.model = "menu.dat/3dicons/config.3ds", .delayMs = 1000, .endSize = 2.0f, .x = 80, .y = 80,
     .draw = DrawTumblingIcon, .speed = 0.003f, .followLine = NamesLine},
    {.model = "menu.dat/3dicons/a-left.3ds", .delayMs = 1000, .x = 585, .y = 40, .draw = DrawRockingIcon,
     .followLine = NamesLine},
};
const LineSpec kLines[] = {
    {.font = LineFont::B, .sway = false},
    {.font = LineFont::B},
    {.font = LineFont::A},
};
const TextSpec kTexts[] = {
    {.line = TitleLine, .text = W1251F("Настройки"), .x = 16, .y = 12},
    {.line = TitleLine, .text = W1251F("Настройка параметров игры"), .x = 16, .y = 42, .scale = 0.4f},
    {.line = TitleLine, .text = "Customize game controls", .x = 16, .y = 72},
    {.line = BackLine, .text = W1251F("Назад"), .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f,
     .placement = TextPlacement::Centred},
};
// Leaving by the arrow needs no saving step, because Frame has already written each pressed key to
// the key map.
const HotSpotSpec kSpots[] = {{.icon = Back, .state = StateSettings}};

const ScreenSpec kSpec{.icons = kIcons, .lines = kLines, .texts = kTexts, .hotSpots = kSpots,
                       .idleResult = StateSettings};

}  // namespace

ControlsScreen::ControlsScreen() : CycleScreen(kSpec) {}

void ControlsScreen::BeforeLoop(ScreenRun&) {
  // Every visit asks from the first action again.
  action_ = 0;
  // No action has index -1, so the first frame sees a difference and puts up the name of action 0.
  shownAction_ = -1;
  keyHeld_ = false;
}

// Works in two halves, both tied to run.next being 0, that is, to no next state having been
// chosen: put up the action's name if it is new, then look for a newly pressed key.
void ControlsScreen::Frame(ScreenRun& run) {
  TextLine* names = run.LineAt(NamesLine);
  if (run.next == 0 && shownAction_ != action_) {
    if (names != nullptr) names->letterDelay = kNameLetterDelayMs;
    // Each row stands 24 pixels lower and 10 further left than the one above: action 0 at (240,
    // 140), action 13 at (110, 452).
    AddTextItem(names, run.fontA, 0, 240 - 10 * action_, 140 + 24 * action_, kNameScale,
                kControlActionTable[action_].name);
    // Remembering the action keeps the name from being added to the line again on every frame.
    shownAction_ = action_;
  }
  // Once the screen has been told to leave, keys are no longer read, so nothing can be reassigned
  // while it goes.
  if (run.next != 0) return;
  const std::uint8_t* down = run.keyboard != nullptr ? run.keyboard->keyDown : nullptr;
  bool anyDown = false;
  // Code 0 is skipped and the scan stops at 95, so a key without a row in kKeyNameTable can be
  // neither named nor assigned. Without a keyboard the loop does not run at all.
  for (int code = 1; down != nullptr && code <= kNamedScanCodes; ++code) {
    if (down[code] == 0) continue;
    // Noted before the keyHeld_ test, so a key that is merely still held keeps the next action
    // waiting.
    anyDown = true;
    if (keyHeld_) continue;
    // One press assigns one action: the lowest scan code down in the frame.
    if (names != nullptr) names->letterDelay = kNameLetterDelayMs;
    // The key's name goes on the row of its action, 240 pixels to the right, so this has to happen
    // before action_ moves on.
    AddCentredTextItem(names, run.fontA, 0, 480 - 10 * action_, 140 + 24 * action_, kNameScale,
                       kKeyNameTable[code - 1]);
    GetKeyMap().Set(kControlActionTable[action_].slot, code);
    // After the last action the counter stays at 13, which keeps it a valid index into the action
    // table.
    if (action_ == kControlActions - 1)
      run.Choose(StateSettings);
    else
      ++action_;
    // Set inside the loop so that higher codes down in the same frame are passed over: with 30 and
    // 31 both newly down, 30 is assigned and 31 ignored.
    keyHeld_ = true;
    run.MarkActivity();
  }
  // A new key counts only after a frame with no named key down. If A is held while S is pressed, S
  // assigns nothing; both must be up first.
  keyHeld_ = anyDown;
}
