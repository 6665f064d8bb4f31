/*
 * Drives the menu state machine with stub screens and checks which screens run, in what order and
 * with which resources. A StubScreen takes its next state from a script and logs its calls in
 * Calls, which the tests compare with the expected sequence. The Machine fixture puts each stub in
 * the slot of its state's row; a screen state left without a stub ends the loop. The last tests
 * look at the screen operations and the work after a screen on their own. The log, key states,
 * message queue and game type are shared by the whole program, so tests reset what they depend on.
 */
#include "frontend/state_machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/texture.h"
#include "frontend/screen_table.h"
#include "game/records/settings.h"
#include "host/messages.h"
#include "menulib/menu_pump.h"
#include "platform/keyboard.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"

namespace {

// What the screens saw, in order: "SetUp 1000", "Run 1000", "TearDown 1000".
std::vector<std::string>& Calls() {
  // Made at first use and kept until the program ends, so a test has to clear it before comparing.
  static std::vector<std::string> calls;
  return calls;
}

// A screen that returns scripted results and can act just before returning.
class StubScreen : public MenuScreen {
 public:
  StubScreen(ScreenState own, std::vector<ScreenState> results) : own_(own), results_(results) {}

  void SetUp(RenderDevice*) override { Calls().push_back("SetUp " + std::to_string(own_)); }
  ScreenState Run(RenderDevice* device, Font* fontA, Font* fontB, Keyboard* keyboard) override {
    Calls().push_back("Run " + std::to_string(own_));
    device_ = device;
    fontA_ = fontA;
    fontB_ = fontB;
    keyboard_ = keyboard;
    // Stands for something that happens while the screen is up, such as a key press or a posted
    // quit, which the machine then meets after this screen.
    if (beforeReturn) beforeReturn();
    // A script that has run out gives StateQuit, so a machine that returns to a screen once too
    // often stops instead of looping forever.
    const ScreenState result = results_.empty() ? StateQuit : results_.front();
    if (!results_.empty()) results_.erase(results_.begin());
    return result;
  }
  void TearDown(RenderDevice*) override { Calls().push_back("TearDown " + std::to_string(own_)); }

  std::function<void()> beforeReturn;
  // What the latest Run was given; a screen shown twice keeps only the second set.
  RenderDevice* device_ = nullptr;
  Font* fontA_ = nullptr;
  Font* fontB_ = nullptr;
  Keyboard* keyboard_ = nullptr;

 private:
  ScreenState own_;
  std::vector<ScreenState> results_;
};

class Machine : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    host::ClearMessages();
    keyboard_ = std::make_unique<Keyboard>();
    // A Space key left down by an earlier test would end the loop after the first screen.
    std::fill(std::begin(SharedKeyboardState().keyDown), std::end(SharedKeyboardState().keyDown), 0);
    resources_.device = &device_;
    resources_.font1 = &font1_;
    resources_.font2 = &font2_;
    resources_.keyboard = keyboard_.get();
  }
  void TearDown() override {
    SharedKeyboardState().keyDown[kScanSpace] = 0;
    host::ClearMessages();
  }

  // A stub screen for the state, returning the results in order.
  StubScreen& Screen(ScreenState state, std::vector<ScreenState> results) {
    const ScreenStateRow* row = FindScreenState(state);
    EXPECT_NE(row, nullptr) << state;
    auto screen = std::make_unique<StubScreen>(state, std::move(results));
    StubScreen& out = *screen;
    // The set takes a bare pointer, and owned_ keeps the stub alive. The returned reference stays
    // good as owned_ grows, because only the unique_ptrs move.
    set_.screens[row->slot] = screen.get();
    set_.ops[row->slot] = DirectScreenOps<StubScreen>();
    owned_.push_back(std::move(screen));
    return out;
  }

  // Screens have to be registered before the call, since the loop runs to its end inside it. The
  // machine is kept afterwards so that tests can read its final current, lastMenu and quit.
  MachineEnd RunMachine(ScreenStateMachine::PlayMatch playMatch = {}) {
    machine_ = std::make_unique<ScreenStateMachine>(resources_, set_, std::move(playMatch));
    return machine_->Run();
  }

  RecordingDevice device_;
  // The machine tests tell the two fonts apart by address alone.
  Font font1_{nullptr, "", 0, 0};
  Font font2_{nullptr, "", 0, 0};
  std::unique_ptr<Keyboard> keyboard_;
  MenuResources resources_;
  ScreenSet set_;
  std::vector<std::unique_ptr<StubScreen>> owned_;
  std::unique_ptr<ScreenStateMachine> machine_;
};

TEST_F(Machine, EveryScreenStateShowsItsScreenWithTheFontsOfItsRow) {
  // One pass through every screen state, each screen naming the next.
  const std::vector<ScreenState> order = {
      StatePublish,      StatePublisherLogo,   StateDeveloperLogo,  StateMainMenu,
      StateStatsMenu,    StatePlayersOverview, StateBestPlayers,    StateBestRifles,
      StateInfoMenu,     StatePlayerInfo,      StateWeaponInfo,     StateArenaInfo,
      StateSettings,     StateControls,        StateGameType,       StateMatchSetup,
      StatePlayerCreation};
  // Ties the list to the table: a row added there without a place in this list fails here.
  ASSERT_EQ(order.size(), std::size_t(kScreenStateRows));
  std::map<ScreenState, StubScreen*> screens;
  for (std::size_t i = 0; i < order.size(); ++i)
    screens[order[i]] = &Screen(order[i], {i + 1 < order.size() ? order[i + 1] : StateQuit});

  ScratchDir dir(ScratchDir::kEnter);  // the settings screen saves into it
  EXPECT_EQ(RunMachine(), MachineEnd::ShutDown);

  std::vector<std::string> expected;
  for (ScreenState s : order)
    for (const char* op : {"SetUp ", "Run ", "TearDown "}) expected.push_back(op + std::to_string(s));
  EXPECT_EQ(Calls(), expected);
  for (ScreenState s : order) {
    // The row of a state decides the order of the fonts: the three logo screens get font1 first,
    // the others font2.
    const bool logo = s == StatePublish || s == StatePublisherLogo || s == StateDeveloperLogo;
    EXPECT_EQ(screens[s]->fontA_, logo ? &font1_ : &font2_) << s;
    EXPECT_EQ(screens[s]->fontB_, logo ? &font2_ : &font1_) << s;
    EXPECT_EQ(screens[s]->device_, &device_) << s;
    EXPECT_EQ(screens[s]->keyboard_, keyboard_.get()) << s;
  }
  EXPECT_EQ(device_.textures.releaseAlls, kScreenStateRows) << "after-screen work after each";
  EXPECT_EQ(machine_->current, StateQuit);
  EXPECT_EQ(machine_->lastMenu, StateQuit);
  EXPECT_EQ(machine_->quit, 1);
}

TEST_F(Machine, EndsOnAStateWithoutScreenOnSpaceAndOnAQuitAtItsOwnPump) {
  struct Case {
    const char* name;
    ScreenState returned;          // what the main menu returns
    std::function<void()> action;  // done as it returns
    int quitFlag;                  // the machine's quit flag at the end
    ScreenState current;           // its current state at the end
  };
  // The endings differ in how far the machine gets. A state it cannot show is still entered, so
  // quit becomes 1 and lastMenu takes that state. Space or a quit message stops the loop before
  // StatePublish is entered again: current has already moved on, but quit stays 0 and lastMenu
  // stays StateMainMenu.
  const Case cases[] = {
      {"exit icon", StateQuit, nullptr, 1, StateQuit},
      {"idle result 1", StateIdleEnd, nullptr, 1, StateIdleEnd},
      {"a value outside the table", 4242, nullptr, 1, 4242},
      {"a screen not built", StateStatsMenu, nullptr, 1, StateStatsMenu},
      {"Space held", StatePublish, [] { SharedKeyboardState().keyDown[kScanSpace] = 1; }, 0,
       StatePublish},
      {"quit met by the machine", StatePublish, [] { host::PostQuit(0); }, 0, StatePublish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    // Frees the stubs of the previous case. The set still points at them, so it has to be reset
    // before the next run.
    owned_.clear();
    set_ = ScreenSet{};
    SharedKeyboardState().keyDown[kScanSpace] = 0;
    // The second result would be used only if this screen came up again; the expected calls show
    // that it does not.
    Screen(StatePublish, {StateMainMenu, StateQuit});
    Screen(StateMainMenu, {c.returned}).beforeReturn = c.action;
    EXPECT_EQ(RunMachine(), MachineEnd::ShutDown);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetUp 1000", "Run 1000", "TearDown 1000",
                                                 "SetUp 2000", "Run 2000", "TearDown 2000"}));
    EXPECT_EQ(machine_->quit, c.quitFlag);
    EXPECT_EQ(machine_->current, c.current);
    // A state without a screen still became the last menu state before it ended the loop.
    EXPECT_EQ(machine_->lastMenu, c.quitFlag ? c.current : StateMainMenu);
  }
}

TEST_F(Machine, AQuitTakenByAScreensOwnPumpEndsOnlyThatScreen) {
  Screen(StatePublish, {StateMainMenu}).beforeReturn = [] {
    host::PostQuit(0);
    // The pump takes the quit off the queue and reports it by returning false. The machine's own
    // pump then finds nothing, and the main menu is shown as usual.
    EXPECT_FALSE(PumpMenuMessages());
  };
  Screen(StateMainMenu, {StateQuit});
  EXPECT_EQ(RunMachine(), MachineEnd::ShutDown);
  EXPECT_EQ(Calls().size(), 6u);
  EXPECT_EQ(machine_->current, StateQuit);
}

TEST_F(Machine, TheSettingsScreenSavesTheSettingsWhateverItReturns) {
  // Makes the scratch directory the current one, so that the relative name states.rec refers to a
  // file in it.
  ScratchDir dir(ScratchDir::kEnter);
  SetGameType(0);
  StubScreen& menu = Screen(StateMainMenu, {StateSettings});
  // Changes the game type on a screen that must not save, which the settings stub confirms by
  // finding no file.
  menu.beforeReturn = [] { SetGameType(4); };
  Screen(StatePublish, {StateMainMenu});
  StubScreen& settings = Screen(StateSettings, {StateIdleEnd});
  settings.beforeReturn = [] {
    EXPECT_FALSE(std::filesystem::exists("states.rec")) << "no save before the settings screen";
    // Set just as the screen returns, so the value reaches the file only if the save comes after
    // Run.
    SetGameType(2);
  };
  EXPECT_EQ(RunMachine(), MachineEnd::ShutDown);
  ASSERT_TRUE(std::filesystem::exists("states.rec"));
  // Overwrites the value in memory, so the 2 read back can only come from the file.
  SetGameType(0);
  LoadGameSettings();
  EXPECT_EQ(GetGameType(), 2);
}

TEST_F(Machine, AMatchReturnsToTheMenuStateThatLaunchedIt) {
  Screen(StatePublish, {StateMainMenu});
  // A screen that comes up again uses its next result. The game type screen launches a match, is
  // shown again and then leads to match set-up, which does the same before going back to the main
  // menu.
  Screen(StateMainMenu, {StateGameType, StateQuit});
  Screen(StateGameType, {StatePlayMatch, StateMatchSetup});
  Screen(StateMatchSetup, {StatePlayMatch, StateMainMenu});
  std::vector<ScreenState> launchedFrom;
  // The callback is entered with current still at StatePlayMatch and has to choose the next state
  // itself; returning true keeps the loop going. A match is not recorded in lastMenu, which
  // therefore still names the screen that launched it.
  EXPECT_EQ(RunMachine([&](ScreenStateMachine& m) {
              EXPECT_EQ(m.current, StatePlayMatch);
              launchedFrom.push_back(m.lastMenu);
              m.current = m.lastMenu;
              return true;
            }),
            MachineEnd::ShutDown);
  EXPECT_EQ(launchedFrom, (std::vector<ScreenState>{StateGameType, StateMatchSetup}));
  EXPECT_EQ(Calls().size(), 3u * 7u);  // 1000, 2000, 2004 twice, 2400 twice, 2000

  // A failed network set-up ends the loop at once.
  Calls().clear();
  owned_.clear();
  set_ = ScreenSet{};
  Screen(StatePublish, {StateMainMenu});
  Screen(StateMainMenu, {StateGameType});
  Screen(StateGameType, {StatePlayMatch});
  int launches = 0;
  // Counts the launch and then reports failure. It leaves current alone, since the loop ends
  // without showing another screen.
  EXPECT_EQ(RunMachine([&](ScreenStateMachine&) { return ++launches, false; }),
            MachineEnd::NetworkFailed);
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(machine_->lastMenu, StateGameType);
}

// Operations of a screen class are called on that class, not through the
// virtual table, with the tear-down of the class that shares it.
struct Sharer : MenuScreen {
  void SetUp(RenderDevice*) override { Calls().push_back("Sharer::SetUp"); }
  ScreenState Run(RenderDevice*, Font*, Font*, Keyboard*) override {
    Calls().push_back("Sharer::Run");
    // The results 1 and 2 tell which class's Run answered.
    return 1;
  }
  void TearDown(RenderDevice*) override { Calls().push_back("Sharer::TearDown"); }
};
struct Sharing : Sharer {
  void SetUp(RenderDevice*) override { Calls().push_back("Sharing::SetUp"); }
  ScreenState Run(RenderDevice*, Font*, Font*, Keyboard*) override {
    Calls().push_back("Sharing::Run");
    return 2;
  }
  void TearDown(RenderDevice*) override { Calls().push_back("Sharing::TearDown"); }
};

TEST(ScreenOps, CallTheNamedClassesDirectly) {
  Calls().clear();
  Sharing screen;
  // The second class supplies the tear-down alone, so set-up and run come from Sharing and the
  // tear-down from Sharer.
  const ScreenOps shared = DirectScreenOps<Sharing, Sharer>();
  shared.setUp(&screen, nullptr);
  EXPECT_EQ(shared.run(&screen, nullptr, nullptr, nullptr, nullptr), 2);
  shared.tearDown(&screen, nullptr);
  // With Sharer named, its set-up and run are used although the object is a Sharing; a virtual
  // call would have reached Sharing's overrides.
  const ScreenOps base = DirectScreenOps<Sharer>();
  base.setUp(&screen, nullptr);
  EXPECT_EQ(base.run(&screen, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Sharing::SetUp", "Sharing::Run",
                                               "Sharer::TearDown", "Sharer::SetUp",
                                               "Sharer::Run"}));
}

TEST(AfterScreenWork, DropsEveryTextureThenPutsTheFontsBack) {
  RecordingDevice device;
  Font font1(nullptr, "", 0, 0), font2(nullptr, "", 0, 0);
  font1.atlas = Texture::Blank("atlas1", 4, 4, 32, 0);
  font2.atlas = Texture::Blank("atlas2", 4, 4, 32, 0);
  Texture* screenTexture = Texture::Blank("screen", 4, 4, 32, 0);
  screenTexture->Upload(&device);
  font1.atlas->Upload(&device);
  MenuResources r;
  r.device = &device;
  r.font1 = &font1;
  r.font2 = &font2;
  // The first atlas was on the device beforehand and the second never was, yet both have to be
  // there afterwards. The screen's texture goes with the general release and must not come back.
  AfterScreenWork(r);
  EXPECT_EQ(device.textures.releaseAlls, 1);
  EXPECT_FALSE(device.textures.IsOnDevice(screenTexture));
  EXPECT_TRUE(device.textures.IsOnDevice(font1.atlas));
  EXPECT_TRUE(device.textures.IsOnDevice(font2.atlas));
  delete screenTexture;
  AfterScreenWork(MenuResources{});  // nothing without a device
}

}  // namespace
