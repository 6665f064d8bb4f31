/*
 * Tests the message queue, the hooks that can see or swallow a message before the program gets it,
 * and delivery to window procedures. The recording hooks and the window procedure write what they
 * see into one shared log, which the tests compare with an expected sequence. The queue outlives a
 * single test as well, so the fixture empties both queue and log before each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/hooks.h"
#include "host/messages.h"
#include "host/windows.h"

namespace {

std::vector<std::uint32_t> g_seen;
std::intptr_t g_keyResult = 0;

// Packs the call into one number: code 1 with key 0x1B is logged as 0x1011B. The test sets what it
// returns, and 1 swallows the message.
std::intptr_t KeyHook(int code, std::uintptr_t vk, std::intptr_t) {
  g_seen.push_back(0x10000u | std::uint32_t(code) << 8 | std::uint32_t(vk));
  return g_keyResult;
}

// Logs the id in the high half and x + y in the low one, then returns 1, which swallows the
// message.
std::intptr_t MouseHook(int, std::uintptr_t id, std::intptr_t data) {
  auto* d = reinterpret_cast<host::MouseHookData*>(data);
  g_seen.push_back(std::uint32_t(id) << 16 | std::uint32_t(d->x + d->y));
  return 1;
}

std::intptr_t Recorder(host::Window* w, std::uint32_t id, std::uintptr_t wp, std::intptr_t lp) {
  g_seen.push_back(id);
  // 0x9999 gets an answer of its own, so a result of 42 proves that the call came through here.
  return id == 0x9999 ? 42 : host::DefaultWindowProc(w, id, wp, lp);
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ClearMessages();
    g_seen.clear();
    g_keyResult = 0;
  }
  void TearDown() override { host::ClearMessages(); }
};

TEST_F(Messages, LookKeepsFetchRemovesAndQuitEndsFetch) {
  host::Post(nullptr, host::kMsgUser + 1, 7, 8);
  host::PostQuit(3);
  host::Message m;
  ASSERT_TRUE(host::Look(m));
  EXPECT_EQ(m.id, host::kMsgUser + 1u);
  // The looked-at message is still queued, and the quit counts as the second.
  EXPECT_EQ(host::PendingMessages(), 2);
  EXPECT_EQ(host::Fetch(m), 1);
  EXPECT_EQ(m.wparam, 7u);
  EXPECT_EQ(host::Fetch(m), 0);
  EXPECT_EQ(m.id, host::kMsgQuit);
  EXPECT_EQ(m.wparam, 3u);
  // Empty queue and no event source: fetch reports it instead of blocking.
  EXPECT_EQ(host::Fetch(m), -1);
}

TEST_F(Messages, HooksRunOnceAndSwallow) {
  host::Hook* key = host::InstallHook(host::HookKind::Keyboard, KeyHook);
  host::Hook* mouse = host::InstallHook(host::HookKind::Mouse, MouseHook);
  ASSERT_NE(key, nullptr);
  host::Post(nullptr, host::kMsgKeyDown, 0x1B, 0x00010001);
  // Has no effect on the key-down: the hooks run when a message is looked at, not when it is
  // posted.
  g_keyResult = 1;
  host::Post(nullptr, host::kMsgKeyUp, 0x1B, 0xC0010001);
  host::Post(nullptr, host::kMsgLButtonDown, 1, (20 << 16) | 10);
  host::Message m;
  // The key-down passes (hook returned 0 when it saw it), seen with the
  // no-remove code by Look, and not again by Fetch.
  g_keyResult = 0;
  ASSERT_TRUE(host::Look(m));
  EXPECT_EQ(m.id, host::kMsgKeyDown);
  ASSERT_EQ(host::Fetch(m), 1);
  g_keyResult = 1;
  EXPECT_FALSE(host::Look(m));  // key-up and mouse swallowed
  // The two key entries look alike because KeyHook does not log up or down. Fetch adds none, and
  // 30 is 10 + 20 from the mouse position.
  std::vector<std::uint32_t> expected = {0x10000u | host::kHookNoRemove << 8 | 0x1B,
                                         0x10000u | host::kHookNoRemove << 8 | 0x1B,
                                         host::kMsgLButtonDown << 16 | 30};
  EXPECT_EQ(g_seen, expected);
  EXPECT_TRUE(host::RemoveHook(key));
  EXPECT_TRUE(host::RemoveHook(mouse));
  EXPECT_FALSE(host::RemoveHook(nullptr));
  EXPECT_EQ(host::HookCount(host::HookKind::Keyboard), 0);
}

std::intptr_t Outer(int code, std::uintptr_t wp, std::intptr_t lp);
// Outer needs its own handle to call the next hook, so the handle must be stored here before the
// hooks run.
host::Hook* g_outer = nullptr;
std::intptr_t Inner(int, std::uintptr_t, std::intptr_t) { return 5; }
std::intptr_t Outer(int code, std::uintptr_t wp, std::intptr_t lp) {
  return host::CallNextHook(g_outer, code, wp, lp) + 1;
}

TEST_F(Messages, NewestHookFirstAndCallNextReachesOlder) {
  host::Hook* inner = host::InstallHook(host::HookKind::Cbt, Inner);
  g_outer = host::InstallHook(host::HookKind::Cbt, Outer);
  // Outer, the newest, runs first and adds 1 to Inner's 5.
  EXPECT_EQ(host::RunHooks(host::HookKind::Cbt, 0, 0, 0), 6);
  EXPECT_EQ(host::CallNextHook(inner, 0, 0, 0), 0);  // end of the chain
  host::RemoveHook(g_outer);
  host::RemoveHook(inner);
}

TEST_F(Messages, DispatchReachesTheWindowAndSkipsDeadOnes) {
  ASSERT_TRUE(host::RegisterWindowClass("test-recorder", Recorder));
  EXPECT_FALSE(host::RegisterWindowClass("test-recorder", Recorder));
  host::WindowSpec spec;
  spec.className = "test-recorder";
  host::Window* parent = host::MakeWindow(spec);
  spec.parent = parent;
  host::Window* child = host::MakeWindow(spec);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(host::FindWindowByClass("test-recorder"), parent);
  EXPECT_EQ(host::Send(parent, 0x9999), 42);
  host::Post(child, host::kMsgUser, 0, 0);
  host::Message m;
  ASSERT_EQ(host::Fetch(m), 1);
  host::Dispatch(m);
  EXPECT_FALSE(host::UnregisterWindowClass("test-recorder"));  // windows still live
  // Destroying the parent takes the child with it, which gives the two destroy entries. The later
  // send to the dead child returns 0 and leaves no entry.
  EXPECT_TRUE(host::DestroyWindow(parent));
  EXPECT_FALSE(host::IsWindow(child));
  EXPECT_EQ(host::Send(child, 0x9999), 0);
  std::vector<std::uint32_t> expected = {host::kMsgCreate, host::kMsgCreate, 0x9999,
                                         host::kMsgUser, host::kMsgDestroy, host::kMsgDestroy};
  EXPECT_EQ(g_seen, expected);
  EXPECT_TRUE(host::UnregisterWindowClass("test-recorder"));
  EXPECT_EQ(host::MakeWindow(spec), nullptr);  // class gone
}

}  // namespace
