// The layout the player, rifle and arena information screens share: a record
// pager (model, texts, optional voice) between a decoration, the back arrow
// to the information menu and the plus and minus buttons. Each screen lists
// its record icons first and then these four, and gives its own heading,
// record texts, time-out and pager.
#pragma once
#include <array>

#include "frontend/screen_states.h"
#include "frontend/screens/record_icons.h"
#include "frontend/screens/record_pager.h"
#include "host/text1251.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/screen_cycle.h"

namespace record_info {

enum Line { Info, Action, Heading };
enum Press { StepForward = 1, StepBack };
// The four icons after a screen's record icons, in this order.
enum Shared { Back, Decoration, Plus, Minus, kSharedIcons };

inline constexpr int kModelX = 175, kModelY = 320;

inline const IconSpec kSharedIconSpecs[kSharedIcons] = {
    {.model = "menu.dat/3dicons/a-left.3ds", .x = 585, .y = 40, .draw = DrawRockingIcon, .followLine = Action},
    {.model = "menu.dat/3dicons/research.3ds", .keepIfNotReady = true, .endSize = 2.0f, .x = 80, .y = 80,
     .draw = DrawTumblingIcon, .speed = 0.003f, .followLine = Action},
    {.model = "menu.dat/3dicons/plus.3ds", .x = 540, .y = 280, .draw = DrawRockingIcon, .followLine = Action},
    {.model = "menu.dat/3dicons/minus.3ds", .x = 540, .y = 180, .draw = DrawRockingIcon, .followLine = Action},
};

inline const LineSpec kLines[] = {
    {.font = LineFont::A, .pooled = true},
    {.font = LineFont::B, .exitCommand = 5},
    {.font = LineFont::B, .sway = false, .exitCommand = 5},
};

// The heading's first two texts, then (after the screen's own title) the
// labels of the back arrow, the minus and the plus button.
inline const TextSpec kTitle{.line = Heading, .text = W1251F("Информация"), .x = 16, .y = 12};
inline const TextSpec kSubtitle{.line = Heading, .text = W1251F("Информация об игре"), .x = 16, .y = 42,
                                .scale = 0.4f};
constexpr TextSpec Heading3(const char* text) {
  return {.line = Heading, .text = text, .delayMs = 1000, .x = 16, .y = 82, .scale = 0.8f};
}
inline const TextSpec kBackLabel{.line = Action, .text = W1251F("Назад"), .delayMs = 1000, .x = 585, .y = 55,
                                 .scale = 0.5f, .placement = TextPlacement::Centred};
inline const TextSpec kMinusLabel{.line = Action, .text = W1251F("Назад"), .delayMs = 1000, .x = 540, .y = 195,
                                  .scale = 0.5f, .placement = TextPlacement::Centred};
inline const TextSpec kPlusLabel{.line = Action, .text = W1251F("Далее"), .delayMs = 1000, .x = 540, .y = 295,
                                 .scale = 0.5f, .placement = TextPlacement::Centred};

// Back first, then the two latched steps; `records` icons come before the four.
constexpr std::array<HotSpotSpec, 3> HotSpots(int records) {
  return {{{.icon = records + Back, .state = StateInfoMenu},
           {.icon = records + Plus, .action = StepForward, .latched = true},
           {.icon = records + Minus, .action = StepBack, .latched = true}}};
}

// The screen: guarded over every icon; idle or quit without a choice end
// the program.
inline ScreenSpec Spec(std::span<const IconSpec> icons, std::span<const TextSpec> texts,
                       std::span<const HotSpotSpec> spots, std::uint32_t idleMs) {
  return {.icons = icons,
          .lines = kLines,
          .texts = texts,
          .hotSpots = spots,
          .idleMs = idleMs,
          .idleResult = StateIdleEnd,
          .requireAllIcons = true};
}

}  // namespace record_info

// An information screen: the pager starts on its first record and steps on
// plus and minus; its voice stops when the exit starts and its bank is freed
// when Run ends, however it ended.
template <class Record>
class RecordInfoScreen : public CycleScreen {
 public:
  RecordInfoScreen(const ScreenSpec& spec, const PagerSpec<Record>& pager) : CycleScreen(spec), pager_(pager) {}

 protected:
  void BeforeLoop(ScreenRun& run) override { pager_.Begin(run, true); }
  void Frame(ScreenRun& run) override { pager_.ShowIcons(run); }
  void AfterIcons(ScreenRun& run) override { pager_.ShowIfChanged(run); }
  void OnPress(ScreenRun& run, int action) override {
    pager_.Step(run, action == record_info::StepForward ? 1 : -1);
  }
  float IconTime(const ScreenRun& run, int icon, float t) override {
    return pager_.Owns(icon) ? pager_.IconTime(t) : CycleScreen::IconTime(run, icon, t);
  }
  void OnExit(ScreenRun&) override { pager_.Exit(); }
  void AfterLoop(ScreenRun&) override { pager_.End(); }

 private:
  RecordPager<Record> pager_;
};
