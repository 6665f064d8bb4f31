// The rifle information screen (StateWeaponInfo): pages through every rifle
// in catalogue order with its model, name and seven labelled facts while a
// voice speaks the name; the back arrow returns to the information menu.
// Idle for ten minutes, or on the quit message, it ends the program (1).
#pragma once
#include "frontend/screens/record_info_screen.h"

class WeaponInfoScreen : public RecordInfoScreen<WeaponRecord> {
 public:
  WeaponInfoScreen();
};
