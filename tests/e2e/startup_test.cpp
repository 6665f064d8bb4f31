// The built program started as a user starts it, in scratch directories
// holding the data set: what it shows on its streams, how it ends and what
// it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/screen_kinds.h"
#include "host/text1251.h"
#include "tests/e2e/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using e2e::Env;
using e2e::Outcome;

bool Built(ScreenSlot slot) { return kScreenKinds[slot].make != nullptr; }

// Each run uses its own copy of the program: the single-instance test keys
// on the program's path, and other tests run the program at the same time.
struct Install {
  fs::path bin;      // the program's directory
  fs::path program;  // the copy
};
Install InstallProgram(const fs::path& scratch, bool withRenderer = true, const char* name = "bin") {
  Install install{scratch / name, scratch / name / "marksplat"};
  fs::create_directories(install.bin);
  fs::copy_file(MARKSPLAT_PROGRAM, install.program);
  if (withRenderer) fs::copy_file(MARKSPLAT_RENDERER, install.bin / "renderer-gl.so");
  return install;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The four record files of every run that got past the static start, at their sizes.
void ExpectRecordFiles(const fs::path& dir) {
  EXPECT_EQ(fs::file_size(dir / "player.rec"), 19004u);
  EXPECT_EQ(fs::file_size(dir / "weapon.rec"), 2148u);
  EXPECT_EQ(fs::file_size(dir / "arena.rec"), 7424u);
  EXPECT_EQ(e2e::ReadBytes(dir / "keyboard.rec"),
            (std::vector<unsigned char>{0x0E, 0, 0, 0, 0x4B, 0x4D, 0x48, 0x50, 0x39, 0x1C, 0x38,
                                        0x1D, 0x11, 0x12, 0x10, 0x1E, 0x2E, 0x2A}));
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(e2e::DataSet() / "menu.dat")) << "no data set";
    game_ = e2e::FreshGameDirectory(fs::path(scratch_.Path()));
    install_ = InstallProgram(fs::path(scratch_.Path()));
  }
  Outcome Run(Env env = {}, std::chrono::seconds limit = std::chrono::seconds(90)) {
    env.push_back({"MARKSPLAT_TRACE", (fs::path(scratch_.Path()) / "trace.txt").string()});
    return e2e::Run(game_, env, limit, install_.program);
  }
  std::vector<int> States() { return e2e::TraceStates(e2e::ReadTrace(fs::path(scratch_.Path()) / "trace.txt")); }
  fs::path Script(const std::string& text) {
    const fs::path path = fs::path(scratch_.Path()) / "input.txt";
    WriteText(path, text);
    return path;
  }

  ScratchDir scratch_;
  fs::path game_;
  Install install_;
};

TEST_F(Program, AFreshDirectoryLeavesRecordsSettingsAndAnEmptyLog) {
  const fs::path script = Script(
      "after 1000\n1500 move 320 240\n1600 button left down\n1700 button left up\n"
      "after 2000\n3000 move 585 40\n3100 button left down\n3200 button left up\n");
  const Outcome run = Run({{"MARKSPLAT_INPUT_SCRIPT", script.string()}});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  ExpectRecordFiles(game_);
  EXPECT_EQ(e2e::ReadBytes(game_ / "states.rec"),
            (std::vector<unsigned char>{0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0,
                                        0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(fs::exists(game_ / "marksplat.log"));
  EXPECT_EQ(fs::file_size(game_ / "marksplat.log"), 0u);
  const std::vector<int> states = States();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), 1000);
  EXPECT_EQ(states.back(), e2e::kTraceShutdown);
  if (Built(SlotPublish) && Built(SlotMainMenu)) {
    EXPECT_EQ(states, (std::vector<int>{1000, 2000, -1, e2e::kTraceShutdown}));
  }
}

TEST_F(Program, EveryFailureOfTheStartEndsAsItsRowSays) {
  struct Case {
    const char* name;
    const char* removed;   // a file of the data set taken away
    bool alone;            // the program without its renderer module
    bool nullDevices;      // beside a module that hands out no device
    const char* video;     // SDL_VIDEODRIVER
    int exitCode;
    std::string out, err;
    bool log, states;      // marksplat.log and states.rec exist afterwards
    double atLeast;        // seconds the run takes at least
  };
  const Case cases[] = {
      {"splash picture missing", "data/mnu/splashe.jpg", false, false, nullptr, 0, "",
       std::string("Error: ") + host::ToUtf8(W1251("Данные отсутствуют\nПожалуйста переустановите.")) +
           "\n",
       false, false, 0},
      {"menu font 1 missing", "data/menu/font1.tga", false, false, nullptr, 1,
       "[FONT: Init failed]\n", "", true, false, 2.0},
      {"menu font 2 missing", "data/menu/font2.tga", false, false, nullptr, 1,
       "[FONT: Init failed]\n", "", true, false, 2.0},
      {"no renderer module", nullptr, true, false, nullptr, 0, "",
       "Error: Unable to open video device.\n", true, false, 2.0},
      {"no such video driver", nullptr, false, false, "no-such-driver", 0, "",
       "Error: Unable to open video device.\n", true, false, 2.0},
      {"a module without devices", nullptr, false, true, nullptr, 0, "",
       std::string("Error: ") + host::ToUtf8(W1251("Невозможно открыть адаптер.")) + "\n", true,
       false, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    const fs::path game = e2e::FreshGameDirectory(fs::path(scratch.Path()));
    const Install install = InstallProgram(fs::path(scratch.Path()), !c.alone && !c.nullDevices);
    if (c.nullDevices) fs::copy_file(MARKSPLAT_NULL_DEVICES_MODULE, install.bin / "renderer-gl.so");
    if (c.removed != nullptr) {
      ASSERT_TRUE(fs::remove(game / c.removed));
    }
    Env env;
    if (c.video != nullptr) env.push_back({"SDL_VIDEODRIVER", c.video});
    const Outcome run = e2e::Run(game, env, std::chrono::seconds(60), install.program);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_GE(run.seconds, c.atLeast);
    EXPECT_EQ(fs::exists(game / "marksplat.log"), c.log);
    if (c.log) {
      EXPECT_EQ(fs::file_size(game / "marksplat.log"), 0u);
    }
    EXPECT_EQ(fs::exists(game / "states.rec"), c.states);
    ExpectRecordFiles(game);
  }
}

TEST_F(Program, ASecondStartEndsAtOnceAndTheFirstRunsOn) {
  // The second needs no data: it ends before it reads any. Its directory is
  // ready before the first starts, so it starts while the first waits.
  const fs::path second = e2e::FreshGameDirectory(fs::path(scratch_.Path()), false);
  const fs::path script = Script("after 2000\n4000 quit\n");
  e2e::Program first(install_.program, game_,
                     {{"MARKSPLAT_INPUT_SCRIPT", script.string()},
                      {"MARKSPLAT_TRACE", (fs::path(scratch_.Path()) / "trace.txt").string()}});
  // The log is made after the single-instance test and before the 2-second wait.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(game_ / "marksplat.log") && first.Running() &&
         std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(first.Running());
  const fs::path secondTrace = fs::path(scratch_.Path()) / "second_trace.txt";
  const Outcome run = e2e::Run(second, {{"MARKSPLAT_TRACE", secondTrace.string()}}, std::chrono::seconds(30),
                               install_.program);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  // It ends before its first screen: no screen state in its trace.
  for (int state : e2e::TraceStates(e2e::ReadTrace(secondTrace))) EXPECT_EQ(state, e2e::kTraceShutdown);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(second / "marksplat.log"));
  ExpectRecordFiles(second);  // its record tables still write their files
  EXPECT_TRUE(first.Running());
  const Outcome firstRun = first.Wait(std::chrono::seconds(60));
  EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err;
  EXPECT_EQ(States().back(), e2e::kTraceShutdown);
}

}  // namespace
