// The settings screen (StateSettings): four sliders (detail level, mouse
// sensitivity, effects volume, music volume), each a minus and a plus icon
// around a bar of ten marks and a two-digit value; an arrow to the controls
// screen and one that brings back the default settings and keys; the back
// arrow to the main menu. Two minutes untouched end the program.
#pragma once
#include <string>

#include "menulib/screen_cycle.h"

class SettingsScreen : public CycleScreen {
 public:
  SettingsScreen();

  // The bar of a setting v: ten marks, mark i "I" when v > i x 0.1 + 0.05,
  // else "|".
  static std::string Bar(float value);
  // trunc(v x 99) with at least two digits.
  static std::string Value(float value);

 protected:
  void BeforeLoop(ScreenRun& run) override;
  void Frame(ScreenRun& run) override;
  void OnPress(ScreenRun& run, int action) override;
};
