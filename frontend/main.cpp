// The program's entry point.
#include <new>

#include "frontend/app_main.h"
#include "host/sdl_input.h"
#include "platform/command_line.h"
#include "platform/system_info.h"

namespace {
// Made once and never freed: the argument vector lives as long as the process.
SystemInfo* g_info = nullptr;
}  // namespace

int main() {
  g_info = new (std::nothrow) SystemInfo;
  if (g_info == nullptr) return 0;
  g_info->argv = ParseCommandLine(&g_info->argc, nullptr);  // no argument is ever read
  g_info->SetModuleHandle();
  // Window closes and SIGINT/SIGTERM arrive as the quit message from the start.
  host::StartSdlInput();
  return AppMain(g_info);
}
