/*
 * Reruns one test of this same program in a new process and hands back its exit status.
 * RunTestInChild merges the caller's changes and a mark variable into a copy of the environment,
 * starts the running executable with a filter for that test, and waits for it. ChildRun looks for
 * the mark, so a test can tell which side it is on.
 */
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace testsupport {
namespace {
constexpr const char* kChildMark = "MARKSPLAT_TEST_CHILD";
}

bool ChildRun() { return std::getenv(kChildMark) != nullptr; }

std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

int RunTestInChild(const std::string& testName,
                   const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::pair<std::string, std::string>> changes = env;
  changes.emplace_back(kChildMark, "1");
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& change : changes) replaced = replaced || change.first == key;
    if (!replaced) entries.push_back(entry);
  }
  for (const auto& [key, value] : changes) {
    if (!value.empty()) entries.push_back(key + "=" + value);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of entries, which must not change before the spawn.
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + testName;
  std::vector<char*> argv{self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child ended by a signal has no exit status and gives -1 too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
