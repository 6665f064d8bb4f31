// A list view of picture entries with captions, kept in caption order
// (ASCII case-insensitive), drawn centred one under another over a
// background and scrolled by dragging with the right button.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/windows.h"
#include "platform/base_object.h"
#include "platform/image.h"
#include "winobj/bitmap.h"
#include "winobj/bitmap_font.h"
#include "winobj/pieces.h"
#include "winobj/wobject.h"

// ASCII case-insensitive compare (<0, 0, >0); bytes above 0x7F compare as they are.
int CompareNoCase(const char* a, const char* b);

// One entry: up to four state pictures (the first required) blended over
// what lies under it when drawn, kept as a bitmap until it moves or changes.
class WObjectListItem : public WObject, public BaseObject {
 public:
  WObjectListItem(Image* normal, Image* hot, Image* pressed, Image* disabled);
  ~WObjectListItem() override;
  std::int32_t Width() const;
  std::int32_t Height() const;
  // 0 to 3; the same state does nothing.
  void SetState(std::int32_t state);
  // Rebuilds the composite when the place or the state changed: the picture
  // over the context's pixels there, per channel (dest x a + picture x
  // (256 - a)) >> 8 with a the picture's alpha byte; then draws it.
  void Draw(DeviceContext dc, std::int32_t x, std::int32_t y);

  WObjectListItem* next = nullptr;  // insertion order
  WObjectListItem* prev = nullptr;
  std::int32_t state = 3;
  std::unique_ptr<WObjectBitmap> composite;
  std::int32_t current = 0;  // index of the picture shown
  std::unique_ptr<Image> images[4];
  std::int32_t lastX = 0x7FFFFFFF, lastY = 0x7FFFFFFF;
  bool redraw = true;
  std::string caption;
  std::int32_t zero = 0;
  std::intptr_t value = 0;
  WObjectListItem* sortedNext = nullptr;  // caption order
  WObjectListItem* sortedPrev = nullptr;
};

class WObjectListView : public WObject {
 public:
  // The two pointers and the font must be given, else status 1; 2 without
  // the library. The font is not owned.
  WObjectListView(std::intptr_t word1, std::intptr_t word2, host::Window* parent, void* pointer1,
                  void* pointer2, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom, WObjectBitmapFont* font);
  ~WObjectListView() override;

  // Adds an entry (the first picture required) in caption order: before the
  // first entry whose caption compares greater or equal. Null on failure.
  WObjectListItem* AddItem(Image* normal, Image* hot, Image* pressed, Image* disabled,
                           const char* caption, std::intptr_t value);
  // Removals: 1 done, 0 not found.
  std::int32_t RemoveItem(const char* caption);
  std::int32_t RemoveItem(WObjectListItem* item);
  std::int32_t RemoveItemAt(std::int32_t index);  // in the order of adding
  WObjectListItem* FirstItem() const { return sortedHead_; }
  WObjectListItem* LastItem() const;
  std::int32_t Count() const { return count; }

  // Backgrounds: each takes the object over and replaces the previous one;
  // an unusable one is refused (0, and stays the caller's).
  std::int32_t SetBackground(WObjectBitmap* background);
  std::int32_t SetBackground(WObjectStrip4* background);
  std::int32_t SetBackground(WObjectFrame9* background);
  std::int32_t SetBackground(WObjectStripV* background);
  std::int32_t SetBackground(WObjectStripH* background);
  void RemoveBackground();

  // Background, then every entry in caption order with its caption under
  // it, into an off-screen picture of the view's size copied to the context.
  void Draw(DeviceContext dc);
  std::intptr_t Word1() const { return word1; }

  // Operations kept for callers of the library that do nothing here: the
  // first four answer whether the view is usable.
  std::int32_t Reserved1(std::intptr_t) const { return IsOK(); }
  std::int32_t Reserved2(std::intptr_t) const { return IsOK(); }
  std::int32_t Reserved3(std::intptr_t, std::intptr_t) const { return IsOK(); }
  std::int32_t Reserved4(std::intptr_t, std::intptr_t) const { return IsOK(); }
  std::int32_t Reserved5() const { return 0; }
  void Reserved6() {}

  std::intptr_t HandleMessage(std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);

  WObjectListItem* head = nullptr;
  WObjectListItem* tail = nullptr;
  std::int32_t count = 0;
  std::intptr_t word1 = 0, word2 = 0;
  WObjectBitmapFont* font = nullptr;
  Rect rect;
  host::Window* parent = nullptr;
  void* pointer1 = nullptr;
  void* pointer2 = nullptr;
  bool dragging = false;
  std::int32_t scrollX = 0, scrollY = 0, lastPointerX = 0, lastPointerY = 0;
  std::unique_ptr<WObject> background;
  host::Window* window = nullptr;

 private:
  template <class Background>
  std::int32_t TakeBackground(Background* background);
  void Unlink(WObjectListItem* item);
  void (*drawBackground_)(const WObject&, DeviceContext, int, int, int, int) = nullptr;
  WObjectListItem* sortedHead_ = nullptr;
};
