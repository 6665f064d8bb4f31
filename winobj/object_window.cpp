/*
 * Makes the window of a library object, turning the rectangle's edges into a position and size,
 * and ties the object to it through the user data that ForwardToObject reads.
 */
#include "winobj/object_window.h"

host::Window* MakeObjectWindow(const char* className, std::uint32_t style, std::uint32_t exStyle,
                               const Rect& rect, host::Window* parent, std::int32_t controlId,
                               const void* object) {
  host::WindowSpec spec;
  spec.className = className;
  spec.style = style;
  spec.exStyle = exStyle;
  spec.x = rect.left;
  spec.y = rect.top;
  spec.width = rect.right - rect.left;
  spec.height = rect.bottom - rect.top;
  spec.parent = parent;
  spec.controlId = controlId;
  host::Window* window = host::MakeWindow(spec);
  // Messages sent while MakeWindow runs come before this, so they cannot reach the object through
  // the user data.
  if (window != nullptr) host::SetWindowUserData(window, reinterpret_cast<std::intptr_t>(object));
  return window;
}
