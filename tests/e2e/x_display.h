// A real X server for the program (Xvfb) and what a user does on it: clicks
// through xdotool, and the close request a window manager sends when the
// user closes a window.
#pragma once
#include <string>

#include "tests/support/xvfb.h"

namespace e2e {

// True when Xvfb and xdotool can be run.
bool XToolsPresent();

class XServer {
 public:
  // Starts Xvfb with one 640 x 480 screen on a free display.
  XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Running() const { return server_.Running(); }
  const std::string& Display() const { return server_.Display(); }  // ":N"

  // xdotool on this display; true when it succeeded.
  bool XDoTool(const std::string& arguments) const;
  // Asks the first viewable window named `name` to close, as a window
  // manager does for the user (the WM_DELETE_WINDOW protocol). False when no
  // such window is found.
  bool RequestClose(const std::string& name) const;
  // True while a viewable window of that name exists.
  bool HasWindow(const std::string& name) const;

 private:
  testsupport::Xvfb server_;
};

}  // namespace e2e
