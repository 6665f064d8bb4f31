/*
 * Checks that ScratchDir gives fresh directories and removes them at scope end, on an exception
 * and at exit, but only from the process that made them. The paths are kept in a variable or file
 * that outlives the object, so the tests can look afterwards. Cases about exit run in a child
 * process, which the parent waits for before it checks.
 */
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ScratchDir, FreshPerUseAndRemovedWithItsContent) {
  std::string kept;
  {
    ScratchDir a, b;
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_TRUE(fs::is_directory(a.Path()));
    EXPECT_EQ(a.EntryCount(), 0u);
    ASSERT_TRUE(a.Write("x.bin", std::string("abc")));
    fs::create_directories(a.File("sub/deeper"));
    EXPECT_TRUE(a.Exists("x.bin"));
    EXPECT_EQ(a.Read("x.bin"), (std::vector<unsigned char>{'a', 'b', 'c'}));
    // EntryCount doesn't descend: x.bin and sub make two, and deeper isn't counted.
    EXPECT_EQ(a.EntryCount(), 2u);
    EXPECT_EQ(a.File(""), a.Path() + "/");
    kept = a.Path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(ScratchDir, RemovedWhenAnExceptionLeavesTheScope) {
  std::string kept;
  try {
    ScratchDir dir(ScratchDir::kEnter);
    kept = dir.Path();
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(ScratchDir, EnterChangesAndRestoresTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  {
    ScratchDir dir(ScratchDir::kEnter);
    // The system reports the working directory with symbolic links resolved, so the expected path
    // has to be resolved too.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.Path()));
    ASSERT_TRUE(ScratchDir().Write("unused", "", 0));  // a second one leaves the first entered
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.Path()));
  }
  EXPECT_EQ(fs::current_path(), before);
}

TEST(ScratchDir, AForkedChildNeverRemovesItsParentsDirectory) {
  ScratchDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Both ways out of the child: the destructor and the exit handler.
    dir.~ScratchDir();
    std::exit(0);
  }
  int status = 0;
  // Waiting first ensures that both of the child's chances to remove the directory are over.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(fs::is_directory(dir.Path()));
}

TEST(ScratchDirDeathTest, RemovedWhenTheOwningProcessCallsExit) {
  // The child makes its own directory, notes its path in ours and exits
  // without unwinding; the exit handler removes the directory.
  ScratchDir note;
  // The statement runs in another process, whose variables are lost to us, so the path comes back
  // through a file.
  EXPECT_EXIT(
      {
        static ScratchDir* leaked = new ScratchDir;  // never destroyed
        note.Write("path", leaked->Path());
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  const std::vector<unsigned char> path = note.Read("path");
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(fs::exists(std::string(path.begin(), path.end())));
}

}  // namespace
