/*
 * Exercises the hidden main window, its message handler, the overlay windows built on top of it
 * and the console message pump, all against the simulated host in host/windows.h. The window, the
 * palette, the dither mode and the host's window count are shared by the whole process. Tests
 * therefore compare counts with a baseline read at run time and put the dither mode back to 0 when
 * they have changed it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

#include "host/messages.h"
#include "host/windows.h"
#include "platform/main_window.h"

TEST(MainWindow, OneParkedHiddenWindowFoundByClass) {
  WindowHandle w = GetMainWindow();
  ASSERT_NE(w, nullptr);
  // Counted after the first call, which may itself create the window; only the second call has to
  // leave the count alone.
  int after = host::WindowCount();
  EXPECT_EQ(GetMainWindow(), w);
  EXPECT_EQ(host::WindowCount(), after);  // the second call creates nothing
  EXPECT_EQ(host::FindWindowByClass(MainClassName()), w);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(w, info));
  EXPECT_EQ(info.x, 3170);
  EXPECT_EQ(info.y, 3170);
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.height, 40);
  EXPECT_EQ(info.title, "");
}

TEST(MainWindow, ClassNamesAreUniquePerProcess) {
  std::string pid = std::to_string(getpid());
  // The expected tail is the letter A plus the decimal process id: pid 1234 gives A1234, so the
  // main class name would be 30 + 5 = 35 characters long.
  pid.insert(pid.begin(), 'A');
  std::string main = MainClassName();
  EXPECT_EQ(main.size(), 30 + pid.size());
  EXPECT_EQ(main.substr(30), pid);
  std::string overlay = OverlayClassName();
  EXPECT_EQ(overlay.substr(overlay.size() - pid.size()), pid);
  EXPECT_GT(overlay.size(), 30 + pid.size());  // tick count between base and pid
  EXPECT_STREQ(OverlayClassName(), overlay.c_str());  // built once
}

TEST(MainWindow, PaletteAndDitherMessages) {
  WindowHandle w = GetMainWindow();
  const unsigned char* pal = GetSharedPalette();
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(host::Send(w, MSG_GETPALETTE, 0, 0)), pal);
  // Each row is a palette index followed by its three bytes in stored order; index 24 is checked
  // at bytes 72 to 74.
  const unsigned char expect[][4] = {{1, 0x10, 0x10, 0x10}, {24, 0xFF, 0xFF, 0xFF},
                                     {21, 0x00, 0x00, 0x66}, {249, 0xFF, 0x00, 0x00},
                                     {255, 0xFF, 0xFF, 0xFF}, {237, 0x33, 0x00, 0x00}};
  for (auto& e : expect) {
    EXPECT_EQ(pal[e[0] * 3 + 0], e[1]) << int(e[0]);
    EXPECT_EQ(pal[e[0] * 3 + 1], e[2]) << int(e[0]);
    EXPECT_EQ(pal[e[0] * 3 + 2], e[3]) << int(e[0]);
  }
  EXPECT_EQ(GetDitherMode(), 0);
  // The last argument selects set (1) or get (0). Both return the mode in force afterwards, so the
  // 9 sent with a get below is ignored and 3 comes back.
  EXPECT_EQ(host::Send(w, MSG_DITHERMODE, 3, 1), 3);
  EXPECT_EQ(GetDitherMode(), 3);
  EXPECT_EQ(host::Send(w, MSG_DITHERMODE, 9, 0), 3);  // a get does not set
  SetDitherMode(0);
  EXPECT_EQ(GetDitherMode(), 0);
}

TEST(MainWindow, SwallowsSystemKeysAndLeavesEraseToDefault) {
  WindowHandle w = GetMainWindow();
  for (std::uint32_t id : {host::kMsgSysKeyDown, host::kMsgSysKeyUp, host::kMsgSysChar,
                           host::kMsgSysCommand, host::kMsgCommand})
    EXPECT_EQ(MainWindowProc(w, id, 0x73, 0), 0);
  // Mode 0: erase goes to the default (which reports it erased).
  EXPECT_EQ(MainWindowProc(w, host::kMsgEraseBackground, 0, 0),
            host::DefaultWindowProc(w, host::kMsgEraseBackground, 0, 0));
  EXPECT_TRUE(host::IsWindow(w));
}

TEST(MainWindow, OverlayWindowsLiveInTheListUntilDestroyed) {
  int windows = host::WindowCount();
  WindowHandle child = CreateOverlayWindow();
  ASSERT_NE(child, nullptr);
  ASSERT_NE(CreateTopmostOverlayWindow(), nullptr);
  EXPECT_EQ(LibraryWindowCount(), 2);
  // Two overlay calls add three host windows, though the library's list counts only two;
  // DestroyLibraryWindows has to bring both counts back.
  EXPECT_EQ(host::WindowCount(), windows + 3);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(child, info));
  EXPECT_TRUE(info.shown);
  EXPECT_NE(info.parent, nullptr);
  DestroyLibraryWindows();
  EXPECT_EQ(LibraryWindowCount(), 0);
  EXPECT_EQ(host::WindowCount(), windows);
}

TEST(MainWindow, ConsolePumpEndsWhenIdleAndCleansUp) {
  int windows = host::WindowCount();
  // Gives the pump one message to take off the queue before it finds the queue idle and returns.
  host::Post(nullptr, host::kMsgUser, 0, 0);
  PumpConsoleMessages();
  EXPECT_EQ(host::PendingMessages(), 0);
  EXPECT_EQ(host::WindowCount(), windows);
  EXPECT_FALSE(host::WindowClassRegistered(ConsoleClassName()));
}
