/*
 * Runs a menu window whose entries are icon buttons placed one after another. The constructors
 * pass through Build, which takes the background, reads its margins and makes the window parked;
 * AddItem then grows the content size that Show adds to the margins. Messages come through
 * PopupWindowProc to HandleMessage, which hides the menu when it loses activation and paints the
 * background on the erase message.
 */
#include "winobj/popup.h"

#include <algorithm>

#include "host/messages.h"
#include "winobj/library.h"
#include "winobj/object_window.h"
#include "winobj/window_procs.h"

WObjectPopup::WObjectPopup(WObjectFrame9* bg) { Build(bg, PopupLayout::kVertical); }
WObjectPopup::WObjectPopup(WObjectStripV* bg) { Build(bg, PopupLayout::kVertical); }
WObjectPopup::WObjectPopup(WObjectStripH* bg) { Build(bg, PopupLayout::kHorizontal); }

template <class Background>
void WObjectPopup::Build(Background* bg, PopupLayout layout_) {
  status = kWObjectFailed;
  // Taken over before any check, so the background is deleted with the menu even when building
  // fails.
  background.reset(bg);
  layout = layout_;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  if (bg == nullptr || !bg->IsOK()) return;
  drawBackground_ = [](const WObject& b, DeviceContext dc, int l, int t, int r, int bottom) {
    static_cast<const Background&>(b).Draw(dc, l, t, r, bottom);
  };
  const Rect m = bg->GetMargins();
  // Holds four margin widths, not a rectangle: right and bottom are sizes, which Show adds to the
  // content.
  area = Rect(m.left, m.top, m.right, m.bottom);
  window = MakeObjectWindow(kPopupClass, kPopupStyle, host::kExStyleTopmost,
                            Rect(kParkedPosition, kParkedPosition, kParkedPosition + kPopupParkedSide,
                                 kParkedPosition + kPopupParkedSide),
                            nullptr, 0, this);
  if (window != nullptr) status = kWObjectOk;
}

WObjectPopup::~WObjectPopup() {
  items.clear();  // their buttons' windows go before the menu's
  if (window != nullptr) {
    // Cleared first so that messages sent during destruction no longer reach this object.
    host::SetWindowUserData(window, 0);
    host::DestroyWindow(window);
  }
}

std::int32_t WObjectPopup::AddItem(const IconPictures& pictures, std::intptr_t word1,
                                   std::intptr_t word2, WObjectPopup* opens, const char* help) {
  if (status != kWObjectOk || !ImageUsable(pictures.normal)) return 0;
  const std::int32_t w = pictures.normal->width, h = pictures.normal->height;
  // The next place follows the content so far: in a vertical menu with top margin 5 and items 20
  // and 30 high, the third starts at y = 55.
  const std::int32_t x = area.left + (layout == PopupLayout::kHorizontal ? contentWidth : 0);
  const std::int32_t y = area.top + (layout == PopupLayout::kVertical ? contentHeight : 0);
  auto item = std::make_unique<WObjectPopupItem>();
  item->number = nextNumber_;
  // The button gets its own message number, 1124 plus the item's number, so the first one uses
  // 1125.
  item->button = std::make_unique<WObjectIcon>(pictures, window, window,
                                               kPopupItemMessageBase + std::uint32_t(nextNumber_),
                                               x, y, x + w, y + h, help, this, opens, 0);
  // Nothing has been counted yet, so a failed button takes up neither space nor a number.
  if (!item->button->IsOK()) return 0;
  item->word1 = word1;
  item->word2 = word2;
  if (layout == PopupLayout::kVertical) {
    contentHeight += h;
    contentWidth = std::max(contentWidth, w);
  } else {
    contentWidth += w;
    contentHeight = std::max(contentHeight, h);
  }
  items.push_back(std::move(item));
  // Numbers keep rising and are not reused after a removal, so an item's number is not its index
  // in items.
  return nextNumber_++;
}

std::int32_t WObjectPopup::RemoveItem(std::int32_t number) {
  auto it = std::find_if(items.begin(), items.end(),
                         [&](const auto& item) { return item->number == number; });
  if (it == items.end()) return 0;
  // Destroys the item together with the button it owns.
  items.erase(it);
  return 1;
}

void WObjectPopup::Show(std::int32_t x, std::int32_t y, WObjectPopup* menu, WObjectIcon* button) {
  if (status != kWObjectOk) return;
  fromMenu = menu;
  fromButton = button;
  // Sized at each showing, so items added since the last one are included: content 20 by 50 with
  // margins 4, 5, 4, 5 gives 28 by 60.
  host::MoveWindow(window, x, y, contentWidth + area.left + area.right,
                   contentHeight + area.top + area.bottom);
  host::ShowWindow(window, true);
  host::RepaintWindow(window);
}

void WObjectPopup::Hide() {
  if (status == kWObjectOk) host::ShowWindow(window, false);
}

// The opening menu is hidden with Hide, not HideAll, so this goes up one level only. Both
// remembered pointers are not owned and must still be valid here, or be null.
void WObjectPopup::HideAll() {
  Hide();
  if (layout == PopupLayout::kVertical && fromMenu != nullptr) fromMenu->Hide();
  if (fromButton != nullptr) fromButton->SetState(kIconNormal);
}

void WObjectPopup::Draw(DeviceContext dc) const {
  if (status == kWObjectOk && dc != nullptr && drawBackground_ != nullptr)
    drawBackground_(*background, dc, 0, 0, dc->Width(), dc->Height());
}

std::intptr_t WObjectPopup::HandleMessage(std::uint32_t id, std::uintptr_t wparam,
                                          std::intptr_t lparam) {
  // The items' own messages end here, starting at 1125; 1124 itself is not an item's number.
  if (id >= kPopupItemMessageBase + 1 && id <= kPopupItemMessageLast) return 0;
  switch (id) {
    case host::kMsgActivate:
      // The low word is the activation state, and 0 means the window is being deactivated; the
      // high word is masked off because it carries something else.
      if ((wparam & 0xFFFF) == 0) HideAll();
      return 0;
    case host::kMsgActivateApp:
    case host::kMsgNcActivate:
      // For both messages a wparam of 0 means activation is being lost; default handling still
      // follows.
      if (wparam == 0) HideAll();
      return host::DefaultWindowProc(window, id, wparam, lparam);
    case host::kMsgEraseBackground:
      Draw(reinterpret_cast<DeviceContext>(wparam));
      return 1;
    case host::kMsgDestroy:
      // The destructor then skips DestroyWindow, and ForwardToObject stops passing messages to
      // this object.
      window = nullptr;
      return 0;
    default:
      return host::DefaultWindowProc(window, id, wparam, lparam);
  }
}

std::intptr_t PopupWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                              std::intptr_t lparam) {
  return ForwardToObject<WObjectPopup, &WObjectPopup::window, &WObjectPopup::HandleMessage>(
      window, id, wparam, lparam);
}
