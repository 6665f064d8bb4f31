// The controls screen (StateControls): asks for the fourteen control keys in
// a fixed order, showing each action's name and, once pressed, the key's
// name beside it, and stores each key in the key map at once. After the
// fourteenth key, the back arrow or two minutes untouched it returns to the
// settings screen; keys assigned until then stay assigned.
#pragma once
#include <cstdint>

#include "menulib/screen_cycle.h"

// One action asked for: its name and its slot in the key map.
struct ControlAction {
  const char* name;
  std::uint8_t slot;
};
inline constexpr int kControlActions = 14;
inline constexpr int kNamedScanCodes = 95;  // scan codes 1 to 95 have names
extern const ControlAction kControlActionTable[kControlActions];
// The name of scan code k is row k - 1.
extern const char* const kKeyNameTable[kNamedScanCodes];

class ControlsScreen : public CycleScreen {
 public:
  ControlsScreen();

 protected:
  void BeforeLoop(ScreenRun& run) override;
  void Frame(ScreenRun& run) override;

 private:
  int action_ = 0;       // the action asked for
  int shownAction_ = -1; // the action whose name is on the screen
  bool keyHeld_ = false; // a key was down in the previous frame
};
