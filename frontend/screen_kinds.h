// The 17 screen objects of a run, in the order the program builds them, and
// how the state machine calls each one: SetUp, Run and TearDown of the
// screen's own class, called directly (not through the virtual table), with
// the tear-down of another class where screens of one layout share it.
#pragma once
#include <type_traits>

#include "menulib/menu_screen.h"

class Font;
class Keyboard;
class RenderDevice;

// Positions in the construction order.
enum ScreenSlot : int {
  SlotPublish,
  SlotDeveloperLogo,
  SlotPublisherLogo,
  SlotMainMenu,
  SlotGameType,
  SlotMatchSetup,
  SlotPlayerCreation,
  SlotStatsMenu,
  SlotPlayersOverview,
  SlotBestPlayers,
  SlotBestRifles,
  SlotInfoMenu,
  SlotPlayerInfo,
  SlotWeaponInfo,
  SlotArenaInfo,
  SlotSettings,
  SlotControls,
  kScreenSlots
};

struct ScreenOps {
  void (*setUp)(MenuScreen* screen, RenderDevice* device) = nullptr;
  ScreenState (*run)(MenuScreen* screen, RenderDevice* device, Font* fontA, Font* fontB,
                     Keyboard* keyboard) = nullptr;
  void (*tearDown)(MenuScreen* screen, RenderDevice* device) = nullptr;
};

// The operations of class S, torn down by TearDownOf::TearDown (a base of S,
// or S itself).
template <class S, class TearDownOf = S>
constexpr ScreenOps DirectScreenOps() {
  static_assert(std::is_base_of_v<TearDownOf, S> && std::is_base_of_v<MenuScreen, S>);
  ScreenOps ops;
  ops.setUp = [](MenuScreen* s, RenderDevice* d) { static_cast<S*>(s)->S::SetUp(d); };
  ops.run = [](MenuScreen* s, RenderDevice* d, Font* a, Font* b, Keyboard* k) -> ScreenState {
    return static_cast<S*>(s)->S::Run(d, a, b, k);
  };
  ops.tearDown = [](MenuScreen* s, RenderDevice* d) {
    static_cast<S*>(s)->TearDownOf::TearDown(d);
  };
  return ops;
}

template <class S>
MenuScreen* MakeScreen() {
  return new S;
}

// One screen class: its name, how to make it (null while the screen is not
// built into the program: its states then have no screen) and its operations.
struct ScreenKind {
  const char* name;
  MenuScreen* (*make)();
  ScreenOps ops;
};

// The 17 kinds in construction order (index = ScreenSlot).
extern const ScreenKind kScreenKinds[kScreenSlots];

// The screen objects of one run, by slot, with the operations to call.
struct ScreenSet {
  MenuScreen* screens[kScreenSlots] = {};
  ScreenOps ops[kScreenSlots] = {};
};

// Makes every screen that is built into the program, in construction order.
void BuildScreens(ScreenSet& set, const ScreenKind* kinds = kScreenKinds);
// Deletes them in the reverse order and clears the set.
void DestroyScreens(ScreenSet& set);
