// An icon button: a child window drawn from up to four state pictures that
// posts its notification message to a window when pressed and released. A
// button may open a pop-up menu while the pointer is over it, and may itself
// be an item of a pop-up menu.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/windows.h"
#include "platform/image.h"
#include "winobj/bitmap.h"
#include "winobj/wobject.h"

class WObjectPopup;

// Button states.
enum : std::int32_t { kIconDisabled = 0, kIconNormal = 1, kIconHot = 2, kIconPressed = 3 };
// What a notification's lparam says (wparam is the button).
enum : std::intptr_t { kIconReleased = 0, kIconPressedDown = 1, kIconClicked = 2 };

// The pictures of a button: normal is required, the rest optional.
struct IconPictures {
  Image* normal = nullptr;
  Image* hot = nullptr;
  Image* pressed = nullptr;
  Image* disabled = nullptr;
};

// Distance in pixels within which the pointer may leave a button for the
// pop-up menu it opened without closing it.
inline constexpr int kPopupReach = 3;

class WObjectIcon : public WObject {
 public:
  // A plain button at (left, top)-(right, bottom) of the parent. Status 2
  // without the library; 1 without the normal picture, parent, notification
  // window or a nonzero message. Without a help text it carries "Ready".
  WObjectIcon(const IconPictures& pictures, host::Window* parent, host::Window* notify,
              std::uint32_t message, std::int32_t left, std::int32_t top, std::int32_t right,
              std::int32_t bottom, const char* help);
  // A button that belongs to a menu (owner), opens one (popup), or both.
  WObjectIcon(const IconPictures& pictures, host::Window* parent, host::Window* notify,
              std::uint32_t message, std::int32_t left, std::int32_t top, std::int32_t right,
              std::int32_t bottom, const char* help, WObjectPopup* owner, WObjectPopup* popup,
              std::intptr_t word);
  ~WObjectIcon() override;

  // 0 to 3 (a disabled button always goes to 0). A change repaints; pressing
  // posts (message, button, 1); leaving pressed posts 2 when going hot (a
  // click), else 0.
  void SetState(std::int32_t state);
  void SetEnabled(bool enabled);
  void Move(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  // The state's picture (disabled, hot, pressed fall back) tiled over the button.
  void Draw(DeviceContext dc) const;

  std::intptr_t HandleMessage(std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);

  std::int32_t state = kIconNormal;
  bool captured = false;
  bool enabled = true;
  std::unique_ptr<WObjectBitmap> pictures[4];  // normal, hot, pressed, disabled
  std::uint32_t message = 0;
  std::string help;
  Rect rect;
  WObjectPopup* popup = nullptr;  // opened on hover
  std::intptr_t word = 0;
  WObjectPopup* owner = nullptr;  // the menu this button is an item of
  host::Window* parent = nullptr;
  host::Window* notify = nullptr;
  host::Window* window = nullptr;
  const host::Cursor* cursor = nullptr;

 private:
  void Build(const IconPictures& pictures, host::Window* parent, host::Window* notify,
             std::uint32_t message, const Rect& rect, const char* help);
  void OpenPopup();
  // Hides the opened menu unless the screen point is within reach of it.
  void ClosePopupUnlessNear(int screenX, int screenY);
};
