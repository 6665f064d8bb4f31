// The program's entry point.
#include <cstdio>

#include "host/text1251.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/main_window.h"
#include "platform/system_info.h"

int main() {
  // System information and the argument vector come first and live to the
  // end of the process; no command-line option is read.
  static SystemInfo* info = new SystemInfo;
  info->argv = ParseCommandLine(&info->argc, nullptr);
  SetConsoleCaption(W1251("Краскобой"));
  GetMainWindow();
  std::printf("marksplat: the platform layer is up; the menus and matches are not built yet.\n");
  return 0;
}
