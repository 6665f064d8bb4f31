/*
 * Runs screens one after another, the result of each naming the next state. Run checks for a
 * reason to end before every pass, then Dispatch looks up the screen for current, runs it and
 * stores its result back in current. Matches are handed to playMatch_, whose false result ends the
 * loop.
 */
#include "frontend/state_machine.h"

#include "engine/font.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "frontend/run_trace.h"
#include "frontend/screen_table.h"
#include "game/records/settings.h"
#include "host/input_script.h"
#include "menulib/menu_pump.h"
#include "menulib/mouse_pointer.h"
#include "platform/keyboard.h"

void AfterScreenWork(const MenuResources& r) {
  if (r.device == nullptr) return;
  // The release must come first: after the uploads it would drop the atlases and pointer frames
  // just put up.
  if (r.device->textureManager != nullptr) r.device->textureManager->ReleaseAll();
  for (Font* font : {r.font1, r.font2})
    if (font != nullptr && font->atlas != nullptr) font->atlas->Upload(r.device);
  if (r.pointer != nullptr) r.pointer->Upload(r.device);
}

ScreenStateMachine::ScreenStateMachine(const MenuResources& resources, const ScreenSet& screens,
                                       PlayMatch playMatch)
    : resources_(resources), screens_(screens), playMatch_(std::move(playMatch)) {}

MachineEnd ScreenStateMachine::Run() {
  for (;;) {
    if (!PumpMenuMessages()) return MachineEnd::ShutDown;
    const Keyboard* keyboard = resources_.keyboard;
    if (keyboard != nullptr && keyboard->keyDown != nullptr && keyboard->keyDown[kScanSpace] != 0)
      return MachineEnd::ShutDown;
    if (quit != 0) return MachineEnd::ShutDown;
    // A match is never recorded here, so lastMenu names a menu to go back to; otherwise returning
    // to it would start the match again.
    if (current != StatePlayMatch) lastMenu = current;
    if (!Dispatch()) return MachineEnd::NetworkFailed;
  }
}

bool ScreenStateMachine::Dispatch() {
  TraceLine("state %d", int(current));
  host::NoteScriptState(current);

  const ScreenStateRow* row = FindScreenState(current);
  MenuScreen* screen = row != nullptr ? screens_.screens[row->slot] : nullptr;
  if (screen != nullptr) {
    const ScreenOps& ops = screens_.ops[row->slot];
    const MenuResources& r = resources_;
    const bool menu1First = row->firstFont == FirstFont::Menu1;
    if (ops.setUp != nullptr) ops.setUp(screen, r.device);
    current = ops.run != nullptr ? ops.run(screen, r.device, menu1First ? r.font1 : r.font2,
                                           menu1First ? r.font2 : r.font1, r.keyboard)
                                 : StateQuit;
    if (ops.tearDown != nullptr) ops.tearDown(screen, r.device);
    AfterScreenWork(r);
    // Tests row and not current, which by now holds the next state.
    if (row->state == StateSettings) SaveGameSettings();
    return true;
  }
  if (current == StatePlayMatch) {
    if (!playMatch_) {
      current = lastMenu;
      return true;
    }
    return playMatch_(*this);
  }
  // Returning true lets Run end the loop as an orderly shut-down when it sees the flag on its next
  // pass.
  quit = 1;
  return true;
}
