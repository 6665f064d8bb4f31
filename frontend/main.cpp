// The program's entry point.
#include <cstdio>

#include "host/text1251.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/main_window.h"
#include "platform/system_info.h"

int main() {
  // System information and the argument vector come first; no command-line
  // option is read.
  auto* info = new SystemInfo;
  info->argv = ParseCommandLine(&info->argc, nullptr);
  SetConsoleCaption(W1251("Краскобой"));
  GetMainWindow();
  std::printf("marksplat: the platform layer is up; the menus and matches are not built yet.\n");
  return 0;
}
