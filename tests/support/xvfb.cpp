/*
 * Starts an X server as a child process and learns its display number through a pipe; a failed
 * start leaves the display name empty, and the destructor stops and reaps the child.
 */
#include "tests/support/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

bool OnPath(const char* tool) {
  const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

Xvfb::Xvfb(const std::vector<std::string>& extraArguments) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-screen", "0", "640x480x24",
                                    "-nolisten", "tcp"};
  words.insert(words.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  // argv borrows these strings' buffers, so words must stay unchanged until execvp.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execvp("Xvfb", argv.data());
    // _exit skips the exit handlers inherited from the parent.
    _exit(127);
  }
  // With our write end still open, read would never see end of file if the child died early.
  close(fds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  char c;
  while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

Xvfb::~Xvfb() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace testsupport
