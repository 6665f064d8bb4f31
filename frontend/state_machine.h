// The loop that runs one screen at a time between start-up and shut-down.
// Each pass: pump messages (a quit message ends the loop), end when Space is
// held or the quit flag is set, remember the last menu state, then dispatch:
// a screen state runs its screen (SetUp, Run, TearDown, the after-screen
// work, and for the settings screen a save of the settings), StatePlayMatch
// plays a match, and any other state sets the quit flag.
#pragma once
#include <functional>

#include "frontend/screen_kinds.h"
#include "frontend/screen_states.h"

class Font;
class Keyboard;
class MousePointer;
class RenderDevice;

// What lives for the whole run and every screen is given.
struct MenuResources {
  RenderDevice* device = nullptr;
  Font* font1 = nullptr;  // menu font 1
  Font* font2 = nullptr;  // menu font 2
  MousePointer* pointer = nullptr;
  Keyboard* keyboard = nullptr;
};

// After every screen and match: the device drops every texture, then the
// two menu fonts' atlases and the pointer's frames go up again. No result is
// looked at.
void AfterScreenWork(const MenuResources& resources);

// How the loop ended.
enum class MachineEnd {
  ShutDown,       // the orderly shut-down follows
  NetworkFailed,  // a match's network set-up failed: the shortened shut-down follows
};

// The scan code that ends the program when held between two screens.
inline constexpr int kScanSpace = 0x39;

class ScreenStateMachine {
 public:
  // Plays the match of StatePlayMatch and leaves current = last menu state;
  // false when its network set-up failed.
  using PlayMatch = std::function<bool(ScreenStateMachine& machine)>;

  ScreenStateMachine(const MenuResources& resources, const ScreenSet& screens, PlayMatch playMatch);

  // Runs passes until the loop ends.
  MachineEnd Run();

  ScreenState current = StatePublish;
  ScreenState lastMenu = StatePublish;
  int quit = 0;

  const MenuResources& resources() const { return resources_; }

 private:
  // One dispatch on the current state; false when the match's network set-up failed.
  bool Dispatch();

  MenuResources resources_;
  const ScreenSet& screens_;
  PlayMatch playMatch_;
};
