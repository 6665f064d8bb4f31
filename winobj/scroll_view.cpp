/*
 * Builds a vertical scroll view from three nested windows (view, track area and thumb) plus two
 * icon buttons, and turns their messages into thumb movement. A button press runs a timer; its
 * ticks, like clicks on the track, post one-pixel step messages to the view, whose handler calls
 * MoveThumb. A drag calls MoveThumb directly. Thumb position and length are pixels on the track
 * and are shared by the handlers. SetRange, Move and the drawing methods change or draw nothing on
 * the windows until the constructor has set the status to kWObjectOk.
 */
#include "winobj/scroll_view.h"

#include <algorithm>

#include "host/messages.h"
#include "winobj/library.h"
#include "winobj/object_window.h"
#include "winobj/widget_ids.h"
#include "winobj/window_procs.h"

namespace {
constexpr const char* kUpHelp = "Use left button to scroll up";
constexpr const char* kDownHelp = "Use left button to scroll down";

// The 16-bit cast keeps the sign, which matters while the thumb has the mouse captured: a high
// half of 0xFFF6 means y = -10, above the window.
int LowY(std::intptr_t lparam) { return int(std::int16_t((lparam >> 16) & 0xFFFF)); }
int LowX(std::intptr_t lparam) { return int(std::int16_t(lparam & 0xFFFF)); }

}  // namespace

WObjectScrollV::WObjectScrollV(const ScrollPictures& p, host::Window* parent,
                               host::Window* notify_, const Rect& rect_, const ScrollRange& range_)
    : range(range_), notify(notify_), rect(rect_) {
  status = kWObjectFailed;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  if (!ImageUsable(p.up.normal) || !ImageUsable(p.down.normal) || p.thumb[0].top == nullptr ||
      p.thumb[0].bottom == nullptr || !ImageUsable(p.track) || parent == nullptr ||
      notify == nullptr)
    return;
  for (int i = 0; i < 4; ++i) {
    // States 1 to 3 may lack pictures; their slots stay empty and DrawThumb falls back to slot 0.
    if (p.thumb[i].top == nullptr || p.thumb[i].bottom == nullptr) continue;
    auto strip = std::make_unique<WObjectStripV>(p.thumb[i].top, p.thumb[i].bottom, p.thumb[i].middle);
    if (strip->IsOK()) thumbPictures[i] = std::move(strip);
  }
  trackPicture = std::make_unique<WObjectBitmap>(p.track);
  if (!thumbPictures[0] || !trackPicture->IsOK()) return;

  window = MakeObjectWindow(kScrollClass, kWidgetStyle, 0, rect, parent, NextScrollId(), this);
  if (window == nullptr) return;

  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const int upH = p.up.normal->height, downH = p.down.normal->height;
  upButton = std::make_unique<WObjectIcon>(p.up, window, window, kScrollUpMessage, 0, 0,
                                           p.up.normal->width, upH, kUpHelp);
  downButton = std::make_unique<WObjectIcon>(p.down, window, window, kScrollDownMessage, 0,
                                             height - downH, p.down.normal->width, height,
                                             kDownHelp);
  if (!upButton->IsOK() || !downButton->IsOK()) return;
  // With a height of 200 and two 16-pixel buttons the track is 168; a view shorter than its
  // buttons gets 0, not a negative length.
  trackLength = std::max(0, height - upH - downH);
  contentWidth = width;
  areaWindow = MakeObjectWindow(kScrollAreaClass, kWidgetStyle, 0,
                                Rect(0, upH, width, upH + trackLength), window, 0, this);
  if (areaWindow == nullptr) return;
  thumbWindow = MakeObjectWindow(kScrollThumbClass, kThumbStyle, 0, Rect(0, 0, width, 0),
                                 areaWindow, 0, this);
  if (thumbWindow == nullptr) return;
  host::ShowWindow(thumbWindow, true);
  // Must come before SetRange, which stores the range but leaves the thumb unsized unless the
  // status is ok.
  status = kWObjectOk;
  SetRange(range.minimum, range.maximum, range.page, range.steps);
}

WObjectScrollV::~WObjectScrollV() {
  upButton.reset();
  downButton.reset();
  if (window != nullptr) {
    // Clears the link from the windows to this object first, so that messages sent during the
    // destroy do not reach its handlers.
    for (host::Window* w : {thumbWindow, areaWindow, window}) host::SetWindowUserData(w, 0);
    host::DestroyWindow(window);
  }
}

void WObjectScrollV::Layout() {
  // The thumb stays on the track.
  thumbLength = std::clamp(thumbLength, 0, trackLength);
  // Needs the clamped length, or the upper bound could be negative. Track 100, length 40 and
  // position 80 give 60.
  thumbPosition = std::clamp(thumbPosition, 0, trackLength - thumbLength);
  PlaceThumb();
}

void WObjectScrollV::PlaceThumb() {
  if (thumbWindow != nullptr)
    host::MoveWindow(thumbWindow, 0, thumbPosition, contentWidth, thumbLength, true);
}

void WObjectScrollV::SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page,
                              std::int32_t steps) {
  range = ScrollRange{minimum, maximum, page, steps};
  if (status != kWObjectOk || minimum == maximum) return;
  const double share = std::min(1.0, double(page) / double(maximum - minimum));
  // Track 168, range 0 to 100 and page 25 give a share of 0.25 and a thumb of 42 pixels. The lower
  // clamp turns a negative share into 0.
  thumbLength = std::clamp(std::int32_t(double(trackLength) * share), 0, trackLength);
  Layout();
}

void WObjectScrollV::Move(const Rect& next) {
  if (status != kWObjectOk) return;
  const std::int32_t oldTrack = trackLength, oldPosition = thumbPosition;
  rect = next;
  const int width = next.right - next.left, height = next.bottom - next.top;
  host::MoveWindow(window, next.left, next.top, width, height);
  const int upH = upButton->rect.bottom - upButton->rect.top;
  const int downH = downButton->rect.bottom - downButton->rect.top;
  const int downW = downButton->rect.right - downButton->rect.left;
  downButton->Move(0, height - downH, downW, height);
  trackLength = std::max(0, height - upH - downH);
  contentWidth = width;
  host::MoveWindow(areaWindow, 0, upH, width, trackLength, true);
  // A track going from 168 to 84 takes position 50 to 25. The 64-bit product keeps large values
  // from overflowing, and the test avoids dividing by an old track of 0.
  thumbPosition = oldTrack > 0 ? std::int32_t(std::int64_t(trackLength) * oldPosition / oldTrack) : 0;
  if (range.minimum != range.maximum) {
    SetRange(range.minimum, range.maximum, range.page, range.steps);
  } else {
    // SetRange would return early for equal limits, yet the thumb still needs its new width and
    // position applied.
    Layout();
  }
}

// Records pointer and thumb together at the start of a drag, so later moves are measured from that
// pair and clamping at an end adds no drift.
void WObjectScrollV::SetAnchor(std::int32_t screenY) {
  anchorY = screenY;
  anchorPosition = thumbPosition;
}

bool WObjectScrollV::MoveThumb(std::int32_t position) {
  const std::int32_t next = std::clamp(position, 0, std::max(0, trackLength - thumbLength));
  // Also the case when a step pushes against an end of the track, which the step handler uses to
  // stop the repeat timer.
  if (next == thumbPosition) return false;
  thumbPosition = next;
  PlaceThumb();
  return true;
}

void WObjectScrollV::SetThumbState(std::int32_t state) {
  if (state < 0 || state > 3 || state == thumbState) return;
  thumbState = state;
  if (thumbWindow != nullptr) host::RepaintWindow(thumbWindow);
}

std::int32_t WObjectScrollV::HitTest(std::int32_t y) const {
  if (y < thumbPosition) return kAboveThumb;
  // The end is exclusive: a 42-pixel thumb at 10 covers 10 to 51, so 52 is below it. A thumb of
  // length 0 is never hit.
  if (y >= thumbPosition + thumbLength) return kBelowThumb;
  return kOnThumb;
}

void WObjectScrollV::DrawTrack(DeviceContext dc) const {
  if (status == kWObjectOk && dc != nullptr) trackPicture->Draw(dc, 0, 0, dc->Width(), dc->Height());
}

void WObjectScrollV::DrawThumb(DeviceContext dc) const {
  if (status != kWObjectOk || dc == nullptr) return;
  const WObjectStripV* picture =
      thumbPictures[thumbState] ? thumbPictures[thumbState].get() : thumbPictures[0].get();
  picture->Draw(dc, 0, 0, dc->Width(), dc->Height());
}

void WObjectScrollV::PostSteps(host::Window* window, std::int32_t count) {
  // One message per pixel sends the moves through the queue, where each is clamped to the track on
  // its own; a count of 0 or less posts nothing.
  for (std::int32_t i = 0; i < count; ++i) host::Post(window, kScrollStepMessage, 0, 0);
}

void WObjectScrollV::StopTimer() {
  if (timerRunning) host::KillTimer(window, kScrollTimerId);
  timerRunning = false;
}

std::intptr_t WObjectScrollV::HandleView(std::uint32_t id, std::uintptr_t wparam,
                                         std::intptr_t lparam) {
  switch (id) {
    case kScrollUpMessage:
    case kScrollDownMessage:
      if (lparam == kIconPressedDown) {
        direction = id == kScrollUpMessage ? -1 : 1;
        ticks = 0;
        timerRunning = host::SetTimer(window, kScrollTimerId, kScrollRepeatMs) != 0;
        // Posts a tick at once so that the first step need not wait for the timer. It is handled
        // after timerRunning is set, since ticks are dropped without that flag.
        host::Post(window, host::kMsgTimer, kScrollTimerId, 0);
      } else {
        StopTimer();
      }
      return 0;
    case host::kMsgTimer:
      // Drops ticks that were still queued when the timer stopped.
      if (wparam != kScrollTimerId || !timerRunning) return 0;
      // The first tick steps; the next ones wait; then every tick steps.
      if (ticks == 0 || ticks > kScrollRepeatPause) PostSteps(window, range.steps);
      ++ticks;
      return 0;
    case kScrollStepMessage:
      if (!MoveThumb(thumbPosition + direction)) StopTimer();
      return 0;
    case host::kMsgEraseBackground:
      return 1;
    case host::kMsgDestroy:
      StopTimer();
      window = nullptr;
      return 0;
    default:
      return host::DefaultWindowProc(window, id, wparam, lparam);
  }
}

std::intptr_t WObjectScrollV::HandleArea(std::uint32_t id, std::uintptr_t wparam,
                                         std::intptr_t lparam) {
  switch (id) {
    case host::kMsgLButtonDown: {
      const std::int32_t hit = HitTest(LowY(lparam));
      if (hit == kOnThumb) return 0;
      direction = hit == kAboveThumb ? -1 : 1;
      PostSteps(window, range.page);
      return 0;
    }
    case host::kMsgEraseBackground:
      DrawTrack(reinterpret_cast<DeviceContext>(wparam));
      return 1;
    case host::kMsgDestroy:
      areaWindow = nullptr;
      return 0;
    default:
      return host::DefaultWindowProc(areaWindow, id, wparam, lparam);
  }
}

std::intptr_t WObjectScrollV::HandleThumb(std::uint32_t id, std::uintptr_t wparam,
                                          std::intptr_t lparam) {
  constexpr std::uintptr_t kLeftButton = 0x0001;
  switch (id) {
    case host::kMsgLButtonDown: {
      int x = LowX(lparam), y = LowY(lparam);
      // Screen coordinates are needed because the thumb moves under the pointer, which shifts its
      // client coordinates.
      host::ClientToScreen(thumbWindow, x, y);
      host::SetCapture(thumbWindow);
      dragging = true;
      SetAnchor(y);
      return 0;
    }
    case host::kMsgMouseMove: {
      if (!dragging) return 0;
      // The button went up without this window seeing it, so the drag ends here.
      if ((wparam & kLeftButton) == 0) {
        dragging = false;
        host::ReleaseCapture();
        return 0;
      }
      int x = LowX(lparam), y = LowY(lparam);
      host::ClientToScreen(thumbWindow, x, y);
      // A thumb anchored at 30 with the pointer at 400 goes to 42 when the pointer reaches 412.
      if (!MoveThumb(anchorPosition + (y - anchorY))) StopTimer();
      return 0;
    }
    case host::kMsgLButtonUp:
      if (dragging) host::ReleaseCapture();
      dragging = false;
      return 0;
    case host::kMsgEraseBackground:
      DrawThumb(reinterpret_cast<DeviceContext>(wparam));
      return 1;
    case host::kMsgDestroy:
      thumbWindow = nullptr;
      return 0;
    default:
      return host::DefaultWindowProc(thumbWindow, id, wparam, lparam);
  }
}

// Pairs the view window with HandleView; the template names the field that holds the window and
// the handler for its messages.
std::intptr_t ScrollWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                               std::intptr_t lparam) {
  return ForwardToObject<WObjectScrollV, &WObjectScrollV::window, &WObjectScrollV::HandleView>(
      window, id, wparam, lparam);
}

std::intptr_t ScrollAreaWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                   std::intptr_t lparam) {
  return ForwardToObject<WObjectScrollV, &WObjectScrollV::areaWindow, &WObjectScrollV::HandleArea>(
      window, id, wparam, lparam);
}

std::intptr_t ScrollThumbWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                    std::intptr_t lparam) {
  return ForwardToObject<WObjectScrollV, &WObjectScrollV::thumbWindow,
                         &WObjectScrollV::HandleThumb>(window, id, wparam, lparam);
}
