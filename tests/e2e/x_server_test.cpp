// The program on a real X server, used as a user uses it: clicks of the
// mouse on its window and the close request of the window manager.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/screen_kinds.h"
#include "host/text1251.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/x_display.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Built(ScreenSlot slot) { return kScreenKinds[slot].make != nullptr; }

std::string WindowTitle() { return host::ToUtf8(W1251("Краскобой")); }

class OnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::XToolsPresent()) GTEST_SKIP() << "Xvfb or xdotool missing";
    if (!Built(SlotPublish)) GTEST_SKIP() << "no product box screen yet";
    ASSERT_TRUE(x_.Running()) << "Xvfb did not start";
    const fs::path root = scratch_.Path();
    game_ = e2e::FreshGameDirectory(root);
    fs::create_directories(root / "bin");
    program_ = root / "bin" / "marksplat";
    fs::copy_file(MARKSPLAT_PROGRAM, program_);
    fs::copy_file(MARKSPLAT_RENDERER, root / "bin" / "renderer-gl.so");
    trace_ = root / "trace.txt";
  }

  // Starts the program on the X server: no video driver named, so SDL takes X.
  std::unique_ptr<e2e::Program> Start() {
    return std::make_unique<e2e::Program>(
        program_, game_,
        e2e::Env{{"SDL_VIDEODRIVER", ""}, {"DISPLAY", x_.Display()}, {"MARKSPLAT_TRACE", trace_}});
  }
  // Waits until the trace holds the state and the window shows; false at the limit.
  bool WaitFor(int state, e2e::Program& program, std::chrono::seconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && program.Running()) {
      const std::vector<int> states = e2e::TraceStates(e2e::ReadTrace(trace_));
      if (!states.empty() && states.back() == state && x_.HasWindow(WindowTitle())) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  std::vector<int> States() { return e2e::TraceStates(e2e::ReadTrace(trace_)); }
  void ExpectFilesWritten() {
    for (const char* file : {"player.rec", "weapon.rec", "arena.rec", "keyboard.rec", "states.rec"})
      EXPECT_TRUE(fs::exists(game_ / file)) << file;
    ASSERT_TRUE(fs::exists(game_ / "marksplat.log"));
    EXPECT_EQ(fs::file_size(game_ / "marksplat.log"), 0u);
  }

  e2e::XServer x_;
  ScratchDir scratch_;
  fs::path game_, program_, trace_;
};

TEST_F(OnXServer, ClicksOnTheProductBoxAndTheExitIconEndTheProgram) {
  if (!Built(SlotMainMenu)) GTEST_SKIP() << "no main menu screen yet";
  auto program = Start();
  ASSERT_TRUE(WaitFor(1000, *program)) << e2e::ReadFile(game_.string() + ".err");
  // As a hand does: the pointer moves onto the box, then the button is held
  // a moment (the screen reads the button state each frame). On a slow
  // machine the screen's set-up may still be loading: press again while the
  // product box stays.
  bool left = false;
  for (int tries = 0; tries < 4 && !left; ++tries) {
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(x_.XDoTool("mousemove --sync 300 220 sleep 0.1 mousemove --sync 320 240 sleep 0.1 mousedown 1 sleep 0.2 mouseup 1"));
    left = WaitFor(2000, *program, 3s);
  }
  ASSERT_TRUE(left);
  std::this_thread::sleep_for(3000ms);  // the exit icon has flown in
  ASSERT_TRUE(x_.XDoTool("mousemove --sync 560 60 sleep 0.1 mousemove --sync 585 40 sleep 0.1 mousedown 1 sleep 0.2 mouseup 1"));
  const e2e::Outcome run = program->Wait(60s);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(States(), (std::vector<int>{1000, 2000, -1, e2e::kTraceShutdown}));
  ExpectFilesWritten();
}

TEST_F(OnXServer, ClosingTheWindowQuitsTheProgram) {
  auto program = Start();
  ASSERT_TRUE(WaitFor(1000, *program)) << e2e::ReadFile(game_.string() + ".err");
  std::this_thread::sleep_for(1000ms);
  ASSERT_TRUE(x_.RequestClose(WindowTitle()));
  const e2e::Outcome run = program->Wait(60s);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The product box took the quit; the machine's own pump met it again.
  EXPECT_EQ(States(), (std::vector<int>{1000, e2e::kTraceShutdown}));
  ExpectFilesWritten();
}

}  // namespace
