/*
 * Finds windows by name on a test X server, asks them to close, and drives the pointer through
 * xdotool. RequestClose and HasWindow each open their own connection, walk the window tree with
 * FindWindow and close the connection again. They differ in the visitor they pass: one sends a
 * message, the other just accepts the match.
 */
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
      // When visit returns false the search goes on, first into this window's own children and
      // then to its siblings.
      found = name == windowName && visit(children[i]);
    }
    if (windowName != nullptr) XFree(windowName);
    if (!found) found = FindWindow(x, children[i], name, visit);
  }
  // Xlib allocates the child list, and each level of the recursion frees its own.
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

bool XToolsPresent() { return testsupport::OnPath("Xvfb") && testsupport::OnPath("xdotool"); }

XServer::XServer() : server_({"+extension", "GLX"}) {}

bool XServer::XDoTool(const std::string& arguments) const {
  // The shell splits the arguments, so one call can chain several xdotool commands. Output is
  // dropped; only the exit status counts.
  const std::string command = "DISPLAY=" + Display() + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool XServer::RequestClose(const std::string& name) const {
  ::Display* x = XOpenDisplay(Display().c_str());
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
    // With an empty event mask, the X server delivers the event to the client that created the
    // window. The result says only that it was sent, not that the program acted on it.
    return XSendEvent(x, w, False, NoEventMask, &event) != 0;
  });
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}

bool XServer::HasWindow(const std::string& name) const {
  ::Display* x = XOpenDisplay(Display().c_str());
  if (x == nullptr) return false;
  const bool found = FindWindow(x, DefaultRootWindow(x), name, [](Window) { return true; });
  XCloseDisplay(x);
  return found;
}

}  // namespace e2e
