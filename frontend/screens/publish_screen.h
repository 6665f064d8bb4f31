// The product box screen (StatePublish), the first after start-up: the box
// tumbling in the middle with a picture beside it over fixed pictures.
// Escape or any mouse button leads to the main menu; after eight seconds,
// whatever the mouse does, the logo screens follow.
#pragma once
#include "menulib/screen_cycle.h"

class PublishScreen : public CycleScreen {
 public:
  PublishScreen();

 protected:
  void Frame(ScreenRun& run) override;
};
