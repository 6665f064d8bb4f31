// What the window-object tests share: every test process uses a module path
// of its own (so parallel test processes never see each other as a running
// copy), and one process-wide application object initialises the library.
#pragma once
#include <string>

class WObjectApp;

namespace winobj_test {

// Environment variables a parent hands its child processes.
inline constexpr const char* kPathVariable = "MARKSPLAT_WINOBJ_PATH";
inline constexpr const char* kExpectVariable = "MARKSPLAT_WINOBJ_EXPECT";

// The module path this process uses for the internal class name.
const std::string& ModulePath();

// The process-wide WObjectApp (flags 0), made on first use and kept.
WObjectApp& Library();

}  // namespace winobj_test
