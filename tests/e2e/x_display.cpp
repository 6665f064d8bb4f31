#include "tests/e2e/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace e2e {
namespace {

bool OnPath(const char* tool) {
  const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Calls visit on every viewable window named `name` below root until it returns true.
bool FindWindow(::Display* x, Window root, const std::string& name,
                const std::function<bool(Window)>& visit) {
  Window rootOut, parent;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, root, &rootOut, &parent, &children, &count) == 0) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* windowName = nullptr;
    XWindowAttributes attributes;
    const bool viewable = XGetWindowAttributes(x, children[i], &attributes) != 0 &&
                          attributes.map_state == IsViewable;
    if (viewable && XFetchName(x, children[i], &windowName) != 0 && windowName != nullptr) {
      found = name == windowName && visit(children[i]);
    }
    if (windowName != nullptr) XFree(windowName);
    if (!found) found = FindWindow(x, children[i], name, visit);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

bool XToolsPresent() { return OnPath("Xvfb") && OnPath("xdotool"); }

XServer::XServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
           "tcp", "+extension", "GLX", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  char c;
  while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

bool XServer::XDoTool(const std::string& arguments) const {
  const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool XServer::RequestClose(const std::string& name) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return false;
  const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
  const bool sent = FindWindow(x, DefaultRootWindow(x), name, [&](Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    return XSendEvent(x, w, False, NoEventMask, &event) != 0;
  });
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}

bool XServer::HasWindow(const std::string& name) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return false;
  const bool found = FindWindow(x, DefaultRootWindow(x), name, [](Window) { return true; });
  XCloseDisplay(x);
  return found;
}

}  // namespace e2e
