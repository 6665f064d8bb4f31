/*
 * Runs an icon button as a child window that reacts to the pointer. HandleMessage turns mouse
 * messages into calls of SetState, which records the new state, asks for a repaint and posts the
 * notification; the picture itself is drawn in the erase message. Mouse capture, taken when the
 * pointer enters, lets the button notice the pointer leaving, and the captured flag records that
 * it is held. Entering also opens the button's pop-up menu, and leaving closes it unless the
 * pointer is close to the menu.
 */
#include "winobj/icon.h"

#include "host/messages.h"
#include "winobj/library.h"
#include "winobj/object_window.h"
#include "winobj/popup.h"
#include "winobj/widget_ids.h"
#include "winobj/window_procs.h"

namespace {
constexpr const char* kDefaultHelp = "Ready";

bool Inside(host::Window* window, std::intptr_t lparam) {
  host::WindowInfo info;
  if (!host::GetWindowInfo(window, info)) return false;
  // Under capture the pointer may be left of or above the window, so both halves are read as
  // signed: FFFF is -1, not 65535.
  const int x = int(std::int16_t(lparam & 0xFFFF)), y = int(std::int16_t((lparam >> 16) & 0xFFFF));
  return x >= 0 && y >= 0 && x < info.width && y < info.height;
}
}  // namespace

WObjectIcon::WObjectIcon(const IconPictures& pictures_, host::Window* parent_,
                         host::Window* notify_, std::uint32_t message_, std::int32_t left,
                         std::int32_t top, std::int32_t right, std::int32_t bottom,
                         const char* help_) {
  Build(pictures_, parent_, notify_, message_, Rect(left, top, right, bottom), help_);
}

// popup and owner are set before Build runs, because Build picks the window class by them.
WObjectIcon::WObjectIcon(const IconPictures& pictures_, host::Window* parent_,
                         host::Window* notify_, std::uint32_t message_, std::int32_t left,
                         std::int32_t top, std::int32_t right, std::int32_t bottom,
                         const char* help_, WObjectPopup* owner_, WObjectPopup* popup_,
                         std::intptr_t word_)
    : popup(popup_), word(word_), owner(owner_) {
  Build(pictures_, parent_, notify_, message_, Rect(left, top, right, bottom), help_);
}

void WObjectIcon::Build(const IconPictures& p, host::Window* parent_, host::Window* notify_,
                        std::uint32_t message_, const Rect& rect_, const char* help_) {
  status = kWObjectFailed;
  help = help_ != nullptr ? help_ : kDefaultHelp;
  rect = rect_;
  message = message_;
  parent = parent_;
  notify = notify_;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  if (p.normal == nullptr || parent == nullptr || notify == nullptr || message == 0) return;
  // This order gives the indices that kChoice in Draw refers to.
  Image* images[4] = {p.normal, p.hot, p.pressed, p.disabled};
  for (int i = 0; i < 4; ++i) {
    if (images[i] == nullptr) continue;
    auto bitmap = std::make_unique<WObjectBitmap>(images[i]);
    // A picture that fails to load leaves its slot empty, just like one not given; only the normal
    // one is indispensable.
    if (bitmap->IsOK()) pictures[i] = std::move(bitmap);
  }
  if (!pictures[0]) return;
  window = MakeObjectWindow((popup != nullptr || owner != nullptr) ? kIconPopupClass : kIconClass,
                            kWidgetStyle, 0, rect, parent, NextIconId(), this);
  if (window != nullptr) status = kWObjectOk;
}

WObjectIcon::~WObjectIcon() {
  if (window != nullptr) {
    // The link to the object is cut first, so that messages sent during destruction do not reach a
    // button that is being torn down.
    host::SetWindowUserData(window, 0);
    host::DestroyWindow(window);
  }
}

void WObjectIcon::SetState(std::int32_t next) {
  if (next < kIconDisabled || next > kIconPressed) return;
  // While the button is disabled every valid request turns into the disabled state, so mouse
  // messages cannot wake it.
  if (!enabled) next = kIconDisabled;
  if (next == state) return;
  const std::int32_t before = state;
  // Stored before the repaint, because Draw picks the picture by it.
  state = next;
  if (window != nullptr) host::RepaintWindow(window);
  const auto self = reinterpret_cast<std::uintptr_t>(this);
  if (next == kIconPressed) {
    host::Post(notify, message, self, kIconPressedDown);
  } else if (before == kIconPressed) {
    // Only going from pressed to hot is a click. Leaving pressed for normal or disabled posts
    // kIconReleased.
    host::Post(notify, message, self, next == kIconHot ? kIconClicked : kIconReleased);
  }
}

void WObjectIcon::SetEnabled(bool on) {
  // Must be set before SetState, which would otherwise still see the old flag and turn a request
  // for normal back into disabled.
  enabled = on;
  SetState(on ? kIconNormal : kIconDisabled);
}

void WObjectIcon::Move(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
  // Kept up to date because OpenPopup takes the button's width from it.
  rect = Rect(left, top, right, bottom);
  host::MoveWindow(window, left, top, right - left, bottom - top, true);
}

void WObjectIcon::Draw(DeviceContext dc) const {
  if (status != kWObjectOk || dc == nullptr) return;
  // Which picture each state shows, in order of preference.
  static constexpr int kChoice[4][3] = {{3, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
  const WObjectBitmap* picture = nullptr;
  // Pressed tries slot 2, then hot in slot 1, then normal. Each row ends with slot 0, which Build
  // guarantees.
  for (int i : kChoice[state]) {
    if (pictures[i]) {
      picture = pictures[i].get();
      break;
    }
  }
  if (picture != nullptr) picture->Draw(dc, 0, 0, dc->Width(), dc->Height());
}

void WObjectIcon::OpenPopup() {
  if (popup == nullptr) return;
  // The top right corner of the button in its own coordinates: a button from 10 to 60 gives (50,
  // 0).
  int x = rect.right - rect.left, y = 0;
  host::ClientToScreen(window, x, y);
  popup->Show(x, y, owner, this);
}

void WObjectIcon::ClosePopupUnlessNear(int screenX, int screenY) {
  if (popup == nullptr) return;
  host::WindowInfo menu;
  // The reach widens the menu's rectangle on each side: a menu at x 100 and 80 wide stays open for
  // x from 97 to 182.
  if (host::GetWindowInfo(popup->window, menu) && menu.shown &&
      screenX >= menu.x - kPopupReach && screenX < menu.x + menu.width + kPopupReach &&
      screenY >= menu.y - kPopupReach && screenY < menu.y + menu.height + kPopupReach)
    return;
  popup->Hide();
}

std::intptr_t WObjectIcon::HandleMessage(std::uint32_t id, std::uintptr_t wparam,
                                         std::intptr_t lparam) {
  switch (id) {
    case host::kMsgMouseMove: {
      const bool inside = Inside(window, lparam);
      // Only the first move inside acts. Later moves under capture change nothing, so a pressed
      // button stays pressed while the pointer moves within it.
      if (inside && !captured) {
        host::SetCapture(window);
        captured = true;
        SetState(kIconHot);
        OpenPopup();
      } else if (!inside && captured) {
        host::ReleaseCapture();
        captured = false;
        // If the button was pressed, this posts kIconReleased, so dragging off it cancels the
        // click.
        SetState(kIconNormal);
        int x = int(std::int16_t(lparam & 0xFFFF)), y = int(std::int16_t((lparam >> 16) & 0xFFFF));
        // The menu's position is compared in screen coordinates.
        host::ClientToScreen(window, x, y);
        ClosePopupUnlessNear(x, y);
      }
      return 0;
    }
    case host::kMsgLButtonDown:
      SetState(kIconPressed);
      return 0;
    case host::kMsgLButtonUp:
      // Letting go inside turns pressed into hot, which SetState reports as a click.
      SetState(Inside(window, lparam) ? kIconHot : kIconNormal);
      return 0;
    case host::kMsgRButtonDown:
    case host::kMsgRButtonUp:
      // Capture is given up before the parent gets the message; the next move inside takes it
      // again.
      if (captured) host::ReleaseCapture();
      captured = false;
      return host::Send(parent, id, wparam, lparam);
    case host::kMsgActivate:
    case host::kMsgActivateApp:
      // A low word other than 0 means activation. On deactivation the capture must not stay with
      // this button.
      if ((wparam & 0xFFFF) != 0) return host::DefaultWindowProc(window, id, wparam, lparam);
      if (captured) host::ReleaseCapture();
      captured = false;
      return host::Send(parent, id, wparam, lparam);
    case host::kMsgSetCursor:
      if (cursor == nullptr) return host::DefaultWindowProc(window, id, wparam, lparam);
      host::SetCursor(cursor);
      return 1;
    case host::kMsgEraseBackground:
      Draw(reinterpret_cast<DeviceContext>(wparam));
      return 1;
    // The picture was already drawn while erasing.
    case host::kMsgPaint:
      return 0;
    case host::kMsgDestroy:
      // The window can be destroyed before the object, for instance along with its parent.
      // Clearing the pointer keeps the destructor from destroying it again.
      window = nullptr;
      return 0;
    default:
      return host::DefaultWindowProc(window, id, wparam, lparam);
  }
}

std::intptr_t IconWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                             std::intptr_t lparam) {
  return ForwardToObject<WObjectIcon, &WObjectIcon::window, &WObjectIcon::HandleMessage>(
      window, id, wparam, lparam);
}
