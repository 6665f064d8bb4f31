// A pop-up menu of icon buttons over a frame or strip background: a hidden,
// top-most window that shows at a point and lays its items out one under
// another (frame or vertical strip) or side by side (horizontal strip).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/windows.h"
#include "platform/base_object.h"
#include "platform/image.h"
#include "winobj/icon.h"
#include "winobj/pieces.h"
#include "winobj/wobject.h"

// Items post 1124 + their number (1125 for the first) to the menu's window.
inline constexpr std::uint32_t kPopupItemMessageBase = 1124;
inline constexpr std::uint32_t kPopupItemMessageLast = 2047;
// Window style of the menu: pop-up, clipping its children.
inline constexpr std::uint32_t kPopupStyle = 0x82000000u;
inline constexpr int kPopupParkedSide = 64;

enum class PopupLayout { kVertical, kHorizontal };

// One entry of a menu.
class WObjectPopupItem : public BaseObject {
 public:
  std::int32_t number = 0;
  std::unique_ptr<WObjectIcon> button;
  std::intptr_t word1 = 0, word2 = 0;  // given together or not at all
};

class WObjectPopup : public WObject {
 public:
  // Each takes the background over (it is deleted with the menu); status 1
  // for a missing or unusable background, 2 without the library.
  explicit WObjectPopup(WObjectFrame9* background);
  explicit WObjectPopup(WObjectStripV* background);
  explicit WObjectPopup(WObjectStripH* background);
  ~WObjectPopup() override;

  // Adds a button in the next place of the layout; returns its number (from
  // 1), or 0 when the button could not be made.
  std::int32_t AddItem(const IconPictures& pictures, std::intptr_t word1, std::intptr_t word2,
                       WObjectPopup* opens, const char* help);
  // Removes the item of that number: 1, or 0 when there is none.
  std::int32_t RemoveItem(std::int32_t number);
  // Shows the menu at the screen point, sized to its items and margins,
  // remembering the menu and the button that opened it.
  void Show(std::int32_t x, std::int32_t y, WObjectPopup* fromMenu, WObjectIcon* fromButton);
  void Hide();
  // Hides the menu (a vertical one also the menu it was opened from) and
  // sets the opening button back to normal.
  void HideAll();
  // The background over the whole client area.
  void Draw(DeviceContext dc) const;

  std::intptr_t HandleMessage(std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);

  std::vector<std::unique_ptr<WObjectPopupItem>> items;
  Rect area;  // the items' inset, from the background's margins
  std::int32_t contentWidth = 0, contentHeight = 0;
  PopupLayout layout = PopupLayout::kVertical;
  std::unique_ptr<WObject> background;
  WObjectPopup* fromMenu = nullptr;
  WObjectIcon* fromButton = nullptr;
  host::Window* window = nullptr;

 private:
  template <class Background>
  void Build(Background* background, PopupLayout layout);
  void (*drawBackground_)(const WObject&, DeviceContext, int, int, int, int) = nullptr;
  std::int32_t nextNumber_ = 1;
};
