// A vertical scroll view: an up and a down button, a track between them and
// a thumb on it whose length shows the page against the range. Holding an
// arrow moves the thumb at once and then, after a pause, on every repeat
// tick; clicking the track pages; the thumb can be dragged.
#pragma once
#include <cstdint>
#include <memory>

#include "host/windows.h"
#include "platform/image.h"
#include "winobj/bitmap.h"
#include "winobj/icon.h"
#include "winobj/pieces.h"
#include "winobj/wobject.h"

// Messages of the scroll view's own window.
inline constexpr std::uint32_t kScrollUpMessage = 0x0400 + 1;    // from the up button
inline constexpr std::uint32_t kScrollDownMessage = 0x0400 + 2;  // from the down button
inline constexpr std::uint32_t kScrollStepMessage = 0x0400 + 3;  // one pixel in the direction
inline constexpr std::uint32_t kScrollRepeatMs = 10;
// Ticks after the first one that post no steps (about 100 ms).
inline constexpr int kScrollRepeatPause = 10;
inline constexpr std::uintptr_t kScrollTimerId = 1;
// Window style of the thumb: child, clipping siblings (shown after creation).
inline constexpr std::uint32_t kThumbStyle = 0x42000000u;

struct StripPictures {
  Image* top = nullptr;
  Image* bottom = nullptr;
  Image* middle = nullptr;
};

struct ScrollPictures {
  IconPictures up, down;
  StripPictures thumb[4];  // by thumb state; the first is required
  Image* track = nullptr;
};

struct ScrollRange {
  std::int32_t minimum = 0, maximum = 0, page = 0, steps = 1;
};

// Hit test answers.
enum : std::int32_t { kOnThumb = 0, kAboveThumb = 1, kBelowThumb = 2 };

class WObjectScrollV : public WObject {
 public:
  // Status 2 without the library; 1 unless the up and down pictures, the
  // first thumb pictures, the track, the parent and the notification window
  // are given and usable.
  WObjectScrollV(const ScrollPictures& pictures, host::Window* parent, host::Window* notify,
                 const Rect& rect, const ScrollRange& range);
  ~WObjectScrollV() override;

  // Thumb length = track x min(1, page / (maximum - minimum)), within 0 and
  // the track; the thumb moves back to stay on the track. Equal minimum and
  // maximum leave the thumb as it is.
  void SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page, std::int32_t steps);
  // Moves the view, keeping the thumb at the same relative position.
  void Move(const Rect& rect);

  void SetDragging(bool on) { dragging = on; }
  bool Dragging() const { return dragging; }
  void SetAnchor(std::int32_t screenY);
  // Puts the thumb at the position, clamped to the track; false when it stays.
  bool MoveThumb(std::int32_t position);
  void SetThumbState(std::int32_t state);
  std::int32_t ThumbState() const { return thumbState; }
  // Where a track point (y from the track's top) lies against the thumb.
  std::int32_t HitTest(std::int32_t y) const;
  void DrawTrack(DeviceContext dc) const;
  void DrawThumb(DeviceContext dc) const;

  void SetReserved(std::intptr_t word) { reserved = word; }  // nothing reads it
  std::int32_t Reserved() const { return 0; }

  std::intptr_t HandleView(std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);
  std::intptr_t HandleArea(std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);
  std::intptr_t HandleThumb(std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);

  std::unique_ptr<WObjectIcon> upButton, downButton;
  std::unique_ptr<WObjectStripV> thumbPictures[4];
  std::unique_ptr<WObjectBitmap> trackPicture;
  ScrollRange range;
  std::int32_t thumbPosition = 0, trackLength = 0, thumbLength = 0, contentWidth = 0;
  bool dragging = false;
  std::int32_t anchorY = 0, anchorPosition = 0;
  std::int32_t thumbState = 0;
  host::Window* notify = nullptr;
  Rect rect;
  host::Window* window = nullptr;      // the view
  host::Window* areaWindow = nullptr;  // the track between the buttons
  host::Window* thumbWindow = nullptr;
  bool timerRunning = false;
  std::int32_t ticks = 0;
  std::int32_t direction = 1;  // -1 up, +1 down
  std::intptr_t reserved = 0;

 private:
  void Layout();
  void PlaceThumb();
  void StopTimer();
  static void PostSteps(host::Window* window, std::int32_t count);
};
