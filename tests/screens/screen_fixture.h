// Runs a menu screen headless on the recording device with the data kit's
// files: the manual clock steps 20 ms at every end of frame, and a script
// posts mouse messages or holds keys at chosen moments of Run.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/font.h"
#include "engine/timer.h"
#include "game/records/record_tables.h"
#include "host/clock.h"
#include "host/messages.h"
#include "menulib/menu_pump.h"
#include "menulib/menu_screen.h"
#include "menulib/menu_sounds.h"
#include "menulib/mouse_pointer.h"
#include "menulib/screen_cycle.h"
#include "menulib/text_line_pool.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "tests/menulib/data_kit.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"

namespace screen_test {

inline constexpr std::uint32_t kFrameMs = 20;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveTables();
    host::InstallManualClock(5000);
    host::ClearMessages();
    SetMenuSoundsSource(nullptr);
    ReleaseAllTextLines();
    fontA = menu_test::MenuFont2();
    fontB = menu_test::MenuFont1();
    pointer = std::make_unique<MousePointer>();
    pointer->mouse = &mouse;
    // The pointer starts away from every hot spot with no button down.
    Post(host::kMsgLButtonUp, 320, 470);
    PumpMenuMessages();
    device.onFrameEnd = [this] {
      const std::uint32_t elapsed = TimerMs() - runStart;
      if (script) script(elapsed);
      device.ClearCalls();
      host::AdvanceManualClock(step ? step(elapsed) : kFrameMs);
    };
  }
  void TearDown() override {
    for (std::uint8_t& k : SharedKeyboardState().keyDown) k = 0;
    host::ClearMessages();
    host::RemoveManualClock();
    RestoreTables();
  }
  // The record tables are the process's and are written at its exit: every
  // test gives their rows back as it found them.
  void SaveTables() {
    Save(GetPlayerProfiles(), players_);
    Save(GetWeaponTable(), weapons_);
    Save(GetArenaTable(), arenas_);
    keys_.clear();
    for (int i = 0; i < GetKeyMap().Count(); ++i) keys_.push_back(GetKeyMap().Get(i));
    WriteTablesAwayAtExit();  // after the tables exist: runs before they write
  }
  // The tables write their files at exit into the working directory, which
  // other test programs share: this program's go to a private folder. The
  // folder is made before main, so it outlives the tables (made on first use)
  // and is removed after they wrote.
  static void WriteTablesAwayAtExit() {
    static const bool registered = [] {
      std::atexit([] {
        if (chdir(exitFolder_.Path().c_str()) != 0) std::perror("chdir");
      });
      return true;
    }();
    (void)registered;
  }
  static inline ScratchDir exitFolder_{ScratchDir::kStay};
  void RestoreTables() {
    Restore(GetPlayerProfiles(), players_);
    Restore(GetWeaponTable(), weapons_);
    Restore(GetArenaTable(), arenas_);
    for (std::size_t i = 0; i < keys_.size(); ++i) GetKeyMap().Set(int(i), keys_[i]);
  }
  template <class Table, class Row>
  static void Save(Table& table, std::vector<Row>& rows) {
    rows.clear();
    for (int i = 0; i < table.Count(); ++i) rows.push_back(*table.Get(i));
  }
  template <class Table, class Row>
  static void Restore(Table& table, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) table.Set(int(i), rows[i]);
  }
  static void Post(std::uint32_t id, int x, int y) { host::Post(nullptr, id, 0, x | y << 16); }
  // A click (down, then up 100 ms later) at (x, y) when `elapsed` is `at`.
  static void ClickAt(std::uint32_t elapsed, std::uint32_t at, int x, int y) {
    if (elapsed == at) Post(host::kMsgLButtonDown, x, y);
    if (elapsed == at + 100) Post(host::kMsgLButtonUp, x, y);
  }

  // SetUp, Run, TearDown of the screen's own class; the result and how long
  // Run took.
  template <class S>
  ScreenState Show(S& screen) {
    screen.pointer = pointer.get();
    screen.S::SetUp(&device);
    runStart = TimerMs();
    const ScreenState result = screen.S::Run(&device, fontA.get(), fontB.get(), &keyboard);
    took = TimerMs() - runStart;
    screen.S::TearDown(&device);
    return result;
  }

  menu_test::InDataKit kit;
  RecordingDevice device;
  Mouse mouse;
  Keyboard keyboard;
  std::unique_ptr<Font> fontA, fontB;
  std::unique_ptr<MousePointer> pointer;
  std::function<void(std::uint32_t elapsed)> script;
  std::function<std::uint64_t(std::uint32_t elapsed)> step;
  std::uint32_t runStart = 0, took = 0;

 private:
  std::vector<PlayerProfile> players_;
  std::vector<WeaponRecord> weapons_;
  std::vector<ArenaRecord> arenas_;
  std::vector<int> keys_;
};

// A screen whose run a test can look at after each frame's lines.
template <class S>
class Watched : public S {
 public:
  std::function<void(ScreenRun& run)> afterLines;

 protected:
  void AfterLines(ScreenRun& run) override {
    S::AfterLines(run);
    if (afterLines) afterLines(run);
  }
};

// Long untouched stretches go by in big steps.
inline std::uint64_t QuickIdle(std::uint32_t elapsed) {
  return elapsed > 3000 && elapsed < 118000 ? 1000 : kFrameMs;
}

}  // namespace screen_test
