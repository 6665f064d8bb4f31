/*
 * Tests the internal window class name, the WObject status calls and the life of a WObjectApp with
 * its single-instance check. Several tests share the app from Library() and first assert that it
 * is up, since library setup outlasts any one app in the process. Cases that need a second or a
 * fresh process are written as Child tests, which skip themselves in a normal run. A parent test
 * starts them with RunTestInChild, hands over settings such as the expected status as environment
 * variables, and expects 0 back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/messages.h"
#include "host/module.h"
#include "host/single_instance.h"
#include "host/windows.h"
#include "tests/support/child_process.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/library.h"
#include "winobj/wobject_app.h"

namespace {

using winobj_test::Library;
using winobj_test::ModulePath;

// The buffer is read only when the build succeeds; a refused path shows as "(none)".
std::string NameOf(const char* path) {
  char out[kClassNameBytes];
  return BuildInternalClassName(path, out) ? std::string(out) : std::string("(none)");
}

TEST(InternalClassName, KeepsLettersAndDigitsOneToNineOfThePath) {
  // The first 100 bytes are the slash, which is dropped, and 99 times 'a', so none of the 50 'B's
  // may appear.
  const std::string longPath = "/" + std::string(99, 'a') + std::string(50, 'B');
  // The digit 0 is dropped like punctuation: "D:\\a0b.exe" leaves D, a, b, e, x, e after the
  // prefix.
  const struct {
    const char* path;
    std::string name;
  } cases[] = {
      {"C:\\Games\\Ball\\game2.exe", "Z19icCGamesBallgame2exe"},
      {"D:\\a0b.exe", "Z19icDabexe"},
      {"/usr/games/\xD0\xBA-9_x", "Z19icusrgames9x"},  // bytes above 0x7F skipped
      {longPath.c_str(), "Z19ic" + std::string(99, 'a')},  // first 100 bytes only
      {"", "(none)"},
      {nullptr, "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(c.path), c.name) << (c.path ? c.path : "null");
}

TEST(InternalClassName, ComesFromTheProgramPathAndIsBuiltOnce) {
  SetModulePathForTests(nullptr);
  EXPECT_EQ(std::string(InternalClassName(nullptr)), NameOf(host::ProgramPath().c_str()));
  // No name can be built from an empty path, so the fixed fallback is expected.
  SetModulePathForTests("");
  EXPECT_STREQ(InternalClassName(nullptr), "Z19InternalClass");
  SetModulePathForTests(ModulePath().c_str());
  const char* first = InternalClassName(nullptr);
  EXPECT_EQ(std::string(first), NameOf(ModulePath().c_str()));
  // On two const char pointers EXPECT_EQ compares addresses, so this demands the same buffer, not
  // just equal text.
  EXPECT_EQ(InternalClassName(nullptr), first);
}

TEST(WObject, StatusTestsAndErrorText) {
  WObject object;
  // A new object counts as failed until something sets its status.
  EXPECT_EQ(object.status, kWObjectFailed);
  EXPECT_FALSE(object.IsOK());
  EXPECT_TRUE(object.HasFailed());
  object.status = kWObjectOk;
  EXPECT_TRUE(object.IsOK());
  EXPECT_FALSE(object.HasFailed());
  EXPECT_STREQ(object.GetErrorString(), "This object has no error string server.");
  EXPECT_STREQ(Library().GetErrorString(), "This object has no error string server.");
}

TEST(WObjectApp, InitialisesTheLibraryWithAHiddenParkedWindow) {
  ASSERT_EQ(Library().status, kWObjectOk);
  EXPECT_NE(GetLibraryInstance(), nullptr);
  host::Window* internal = GetInternalWindow();
  ASSERT_NE(internal, nullptr);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(internal, info));
  EXPECT_EQ(info.className, InternalClassName(nullptr));
  EXPECT_FALSE(info.shown);
  EXPECT_EQ(info.x, 3170);
  EXPECT_EQ(info.y, 3170);
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.style, host::kStylePopup);
  EXPECT_EQ(info.exStyle, host::kExStyleTransparent);
  for (const char* name : {kIconClass, kIconPopupClass, kPopupClass, kScrollClass,
                           kScrollAreaClass, kScrollThumbClass, kSplashClass, kListViewClass}) {
    EXPECT_TRUE(host::WindowClassRegistered(name)) << name;
    EXPECT_EQ(host::ClassCursor(name), host::StandardCursor(host::CursorShape::Arrow));
  }
  // Input and painting are taken without effect; other messages go to default.
  for (std::uint32_t id : {host::kMsgLButtonDown, host::kMsgMouseMove, host::kMsgNcPaint,
                           host::kMsgCompacting, host::kMsgPaint})
    EXPECT_EQ(host::Send(internal, id, 0, 0), 0) << id;
  // Unlike the messages above, erasing is answered with 1.
  EXPECT_EQ(host::Send(internal, host::kMsgEraseBackground, 0, 0), 1);
  EXPECT_EQ(WObjectApp::NotifyInternalWindow(5, &Library()), 0);
  EXPECT_EQ(WObjectApp::Reserved(), 0);
}

TEST(WObjectApp, SecondInSameProcessReportsAnotherInstanceAndLeavesTheFirst) {
  ASSERT_EQ(Library().status, kWObjectOk);
  host::Window* internal = GetInternalWindow();
  // Taken before the second app exists, so that any window it made would show as a difference.
  const int windows = host::WindowCount();
  {
    // The inner scope destroys this app before the last checks, which prove that its destructor
    // leaves the first app's window alone.
    WObjectApp second(nullptr, kWObjectAppSingleInstance);
    EXPECT_EQ(second.status, kWObjectOtherInstance);
    EXPECT_TRUE(second.HasFailed());
    EXPECT_EQ(host::WindowCount(), windows);
  }
  EXPECT_EQ(GetInternalWindow(), internal);
  EXPECT_TRUE(host::IsWindow(internal));
}

// Child side of the two-process tests: one WObjectApp with the single-instance
// flag, whose status must be the one the parent expects.
TEST(SingleInstanceChild, MakesAnAppWithTheExpectedStatus) {
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run by the two-process tests";
  const char* expect = std::getenv(winobj_test::kExpectVariable);
  ASSERT_NE(expect, nullptr);
  WObjectApp app(nullptr, kWObjectAppSingleInstance);
  EXPECT_EQ(app.status, std::atoi(expect));
  // An app that was turned away must not have set up the library, so the two have to agree.
  EXPECT_EQ(LibraryInitialised(), app.status == kWObjectOk);
}

TEST(SingleInstance, SecondCopyOfOneFileRaisesTheFirstAnotherPathRunsFreely) {
  ASSERT_EQ(Library().status, kWObjectOk);
  // The counter runs for the whole process, so the test compares against its value at the start.
  const int raises = host::InstanceRaiseCount();
  // The child gets our own module path, builds the same class name and finds it taken.
  EXPECT_EQ(testsupport::RunTestInChild(
                "SingleInstanceChild.MakesAnAppWithTheExpectedStatus",
                {{winobj_test::kPathVariable, ModulePath()}, {winobj_test::kExpectVariable, "3"}}),
            0);
  host::Message m;
  host::Look(m);  // the next pump answers the request
  EXPECT_EQ(host::InstanceRaiseCount(), raises + 1);
  // The digit 2 is one that names keep, so this path gives a different name and the child starts
  // normally.
  EXPECT_EQ(testsupport::RunTestInChild("SingleInstanceChild.MakesAnAppWithTheExpectedStatus",
                                        {{winobj_test::kPathVariable, ModulePath() + "2"},
                                         {winobj_test::kExpectVariable, "0"}}),
            0);
  // Pumping again gives a stray request the chance to be counted; the total must stay at one more
  // than at the start.
  host::Look(m);
  EXPECT_EQ(host::InstanceRaiseCount(), raises + 1);
}

TEST(WObjectAppLifecycleChild, DestroyingTheAppTakesOnlyTheWindowDown) {
  // The checks below need a process where no app has been made yet, which a shared run can't
  // promise.
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run in a fresh process";
  EXPECT_FALSE(LibraryInitialised());
  EXPECT_EQ(GetInternalWindow(), nullptr);
  auto* app = new WObjectApp(nullptr, kWObjectAppSingleInstance);
  ASSERT_EQ(app->status, kWObjectOk);
  host::Window* internal = GetInternalWindow();
  ASSERT_NE(internal, nullptr);
  delete app;
  EXPECT_FALSE(host::IsWindow(internal));
  EXPECT_EQ(GetInternalWindow(), nullptr);
  // Setup outlives the app: only the window and the claim on the name go with it.
  EXPECT_TRUE(LibraryInitialised());
  // The name is free again: a new copy would not be stopped.
  host::InstanceSocket* socket = nullptr;
  EXPECT_EQ(host::ClaimInstance(InternalClassName(nullptr), &socket), host::InstanceClaim::kOwner);
  // Given back at once, so that the app made below doesn't meet a name held by this test.
  host::ReleaseInstance(socket);
  // A later app finds the library set up and makes no new window.
  WObjectApp again(nullptr, kWObjectAppSingleInstance);
  EXPECT_EQ(again.status, kWObjectOk);
  EXPECT_EQ(GetInternalWindow(), nullptr);
}

TEST(WObjectApp, LifecycleInAFreshProcess) {
  // The added "life" gives the child a name of its own. With our plain path it could find the name
  // held by this process and not reach kWObjectOk.
  EXPECT_EQ(testsupport::RunTestInChild(
                "WObjectAppLifecycleChild.DestroyingTheAppTakesOnlyTheWindowDown",
                {{winobj_test::kPathVariable, ModulePath() + "life"}}),
            0);
}

}  // namespace
