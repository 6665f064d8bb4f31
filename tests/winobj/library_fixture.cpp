/*
 * Picks the module path once per process, from the environment variable if it is set and not
 * empty, otherwise from the process id. The path is installed before the tests run, ahead of the
 * application object they make on first use.
 */
#include "tests/winobj/library_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "winobj/library.h"
#include "winobj/wobject_app.h"

namespace winobj_test {

const std::string& ModulePath() {
  static const std::string path = [] {
    const char* given = std::getenv(kPathVariable);
    if (given != nullptr && given[0] != 0) return std::string(given);
    return "/winobj-test/" + std::to_string(getpid()) + "/marksplat";
  }();
  return path;
}

WObjectApp& Library() {
  static WObjectApp* app = new WObjectApp(nullptr, 0);
  return *app;
}

namespace {
class PathEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { SetModulePathForTests(ModulePath().c_str()); }
};
// Registered during static initialisation, so it is in place before the tests start; googletest
// takes ownership of the object.
[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PathEnvironment);
}  // namespace

}  // namespace winobj_test
