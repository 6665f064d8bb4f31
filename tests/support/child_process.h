#pragma once
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Runs one test of the current test program in a fresh process, for state that
// a process sets up only once (audio libraries read their configuration on
// first use). `env` sets variables for the child (an empty value removes the
// variable); the child sees ChildRun() true. Returns the child's exit status
// (0 when its test passed), or -1 when it could not be started.
int RunTestInChild(const std::string& testName,
                   const std::vector<std::pair<std::string, std::string>>& env);

// The full name ("Suite.Test") of the running test.
std::string CurrentTestName();

// True inside a process started by RunTestInChild.
bool ChildRun();

}  // namespace testsupport
