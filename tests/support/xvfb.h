#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// A private Xvfb with one 640 x 480 x 24 screen on a free display (it tells
// its number through -displayfd), started with the extra arguments and
// stopped when this goes.
class Xvfb {
 public:
  explicit Xvfb(const std::vector<std::string>& extraArguments = {});
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool Running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& Display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// True when a program of that name is on the PATH.
bool OnPath(const char* tool);

}  // namespace testsupport
