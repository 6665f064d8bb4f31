// The data kit's output for the match tests: made once per build into the
// build folder (under a lock, so parallel test processes share one run), and
// a scratch working directory per test that links to it, so records and
// screenshots a test leaves stay its own.
#pragma once
#include <memory>
#include <string>

#include "tests/support/scratch_dir.h"

namespace matchtest {

// The folder holding the data set; empty when mkdata failed.
const std::string& DataSet();

// A fresh directory with every file of the data set linked in; the process
// works in it while the object lives and returns to where it was after.
class MatchDir {
 public:
  MatchDir();
  ~MatchDir();
  MatchDir(const MatchDir&) = delete;
  MatchDir& operator=(const MatchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  bool ok() const { return !path_.empty(); }

 private:
  std::unique_ptr<ScratchDir> dir_;  // entered; left and removed with the object
  std::string path_;
};

}  // namespace matchtest
