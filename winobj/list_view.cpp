/*
 * Keeps entries in two linked lists threaded through the same nodes, one in order of adding and
 * one in caption order, and shows them in a window. AddItem links an entry into both lists and
 * Unlink takes it out of both; drawing and the search by caption follow caption order, while
 * RemoveItemAt counts in order of adding. Window messages arrive through ListViewWindowProc in
 * HandleMessage, where a right-button drag changes the scroll offsets and asks for a repaint, and
 * the erase message draws the view. Draw puts the background, then the entries, on one surface,
 * since each entry blends with the pixels already there.
 */
#include "winobj/list_view.h"

#include <algorithm>
#include <cstring>

#include "host/messages.h"
#include "winobj/library.h"
#include "winobj/object_window.h"
#include "winobj/widget_ids.h"
#include "winobj/window_procs.h"

// Neither string may be null. Letters are folded to lower case, so '_' (95) sorts before 'B'
// (folded to 98). Reading unsigned bytes puts those above 0x7F after all ASCII. A prefix sorts
// first: "ab" against "ABC" gives 0 - 'c' = -99.
int CompareNoCase(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    int x = *p, y = *q;
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y || x == 0) return x - y;
  }
}

// The item owns the clones, not the images passed in. A missing or unusable hot, pressed or
// disabled picture just leaves its slot null; without a normal picture the status stays
// kWObjectFailed.
WObjectListItem::WObjectListItem(Image* normal, Image* hot, Image* pressed, Image* disabled) {
  status = kWObjectFailed;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  Image* given[4] = {normal, hot, pressed, disabled};
  for (int i = 0; i < 4; ++i) {
    if (!ImageUsable(given[i])) continue;
    images[i].reset(given[i]->Clone());
    if (images[i]) images[i]->ConvertTo(IMG_ARGB8888);
    // Draw reads four bytes per pixel with alpha in the fourth, so a clone that did not end up as
    // ARGB8888 is dropped.
    if (!ImageUsable(images[i].get()) || images[i]->format != IMG_ARGB8888) images[i].reset();
  }
  if (images[0]) status = kWObjectOk;
}

WObjectListItem::~WObjectListItem() = default;

// The size is that of the normal picture in every state, so the view's layout does not shift when
// the state changes.
std::int32_t WObjectListItem::Width() const { return images[0] ? images[0]->width : 0; }
std::int32_t WObjectListItem::Height() const { return images[0] ? images[0]->height : 0; }

// Only marks the item; the new picture appears at the next Draw. Values outside 0 to 3 are
// ignored, which keeps the index into images valid.
void WObjectListItem::SetState(std::int32_t next) {
  if (next < 0 || next > 3 || next == current) return;
  current = next;
  redraw = true;
}

void WObjectListItem::Draw(DeviceContext dc, std::int32_t x, std::int32_t y) {
  if (status != kWObjectOk || dc == nullptr) return;
  if (x != lastX || y != lastY || redraw || !composite) {
    // A state without its own picture shows the normal one, which status kWObjectOk guarantees.
    const Image& picture = images[current] ? *images[current] : *images[0];
    const std::int32_t w = picture.width, h = picture.height;
    host::Surface under(w, h);
    // Reads back what the context holds at this place, so whatever lies under the item must be
    // drawn before it.
    host::Blit(under, 0, 0, w, h, dc, x, y, host::kRopSourceCopy);
    Image blended(w, h, IMG_RGB888);
    if (!ImageUsable(&blended)) return;
    for (std::int32_t row = 0; row < h; ++row) {
      const std::uint8_t* pic = picture.pixels + std::ptrdiff_t(row) * picture.pitch;
      const std::uint8_t* dst = under.Row(row);
      std::uint8_t* out = blended.pixels + std::ptrdiff_t(row) * blended.pitch;
      for (std::int32_t col = 0; col < w; ++col) {
        // Alpha weighs the pixels underneath: 0 gives the picture unchanged. With a = 128, 200
        // underneath and 100 in the picture, (200 * 128 + 100 * 128) >> 8 = 150. The weights add
        // up to 256, so the result cannot exceed 255.
        const int a = pic[4 * col + 3];
        for (int k = 0; k < 3; ++k)
          out[3 * col + k] = std::uint8_t((dst[3 * col + k] * a + pic[4 * col + k] * (256 - a)) >> 8);
      }
    }
    auto made = std::make_unique<WObjectBitmap>(&blended);
    // On failure the old composite, place and redraw flag stay untouched, so the next Draw that
    // needs a rebuild tries again.
    if (!made->IsOK()) return;
    composite = std::move(made);
    lastX = x;
    lastY = y;
    redraw = false;
  }
  composite->Draw(dc, x, y, x + composite->width, y + composite->height);
}

WObjectListView::WObjectListView(std::intptr_t word1_, std::intptr_t word2_, host::Window* parent_,
                                 void* pointer1_, void* pointer2_, std::int32_t left,
                                 std::int32_t top, std::int32_t right, std::int32_t bottom,
                                 WObjectBitmapFont* font_)
    : word1(word1_), word2(word2_), font(font_), rect(left, top, right, bottom), parent(parent_),
      pointer1(pointer1_), pointer2(pointer2_) {
  status = kWObjectFailed;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  if (pointer1 == nullptr || pointer2 == nullptr || font == nullptr) return;
  // The window keeps a plain pointer to this object, so the view must stay at its address while
  // the window exists.
  window = MakeObjectWindow(kListViewClass, kWidgetStyle, 0, rect, parent, NextListViewId(), this);
  if (window != nullptr) status = kWObjectOk;
}

// The lists hold owning raw pointers, so each entry left is deleted through RemoveItem. Clearing
// the user data before DestroyWindow keeps the messages sent during destruction away from an
// object that is going away. If the window was destroyed earlier, kMsgDestroy has already set the
// pointer to null.
WObjectListView::~WObjectListView() {
  while (head != nullptr) RemoveItem(head);
  if (window != nullptr) {
    host::SetWindowUserData(window, 0);
    host::DestroyWindow(window);
  }
}

// The returned entry still belongs to the view and is valid until it is removed or the view is
// destroyed.
WObjectListItem* WObjectListView::AddItem(Image* normal, Image* hot, Image* pressed,
                                          Image* disabled, const char* caption,
                                          std::intptr_t value) {
  if (status != kWObjectOk) return nullptr;
  auto item = std::make_unique<WObjectListItem>(normal, hot, pressed, disabled);
  if (!item->IsOK()) return nullptr;
  // From here the lists own the item, and nothing below returns early, so it cannot end up in only
  // one of them.
  WObjectListItem* added = item.release();
  added->caption = caption != nullptr ? caption : "";
  added->value = value;
  // Insertion order.
  added->prev = tail;
  (tail != nullptr ? tail->next : head) = added;
  tail = added;
  ++count;
  // Caption order: before the first caption that compares greater or equal.
  WObjectListItem* before = sortedHead_;
  WObjectListItem* after = nullptr;
  // The strict comparison stops at an equal caption, so a new duplicate goes before the older
  // ones. With "b" and "d" present, adding "C" stops at "d" with after at "b"; adding "B" stops at
  // "b" with after null and becomes sortedHead_.
  while (before != nullptr && CompareNoCase(before->caption.c_str(), added->caption.c_str()) < 0) {
    after = before;
    before = before->sortedNext;
  }
  added->sortedPrev = after;
  added->sortedNext = before;
  (after != nullptr ? after->sortedNext : sortedHead_) = added;
  if (before != nullptr) before->sortedPrev = added;
  return added;
}

// Where a neighbour is missing, the matching list end is moved instead. The item must be in both
// lists; its own links are left as they were and it is not deleted.
void WObjectListView::Unlink(WObjectListItem* item) {
  (item->prev != nullptr ? item->prev->next : head) = item->next;
  (item->next != nullptr ? item->next->prev : tail) = item->prev;
  (item->sortedPrev != nullptr ? item->sortedPrev->sortedNext : sortedHead_) = item->sortedNext;
  if (item->sortedNext != nullptr) item->sortedNext->sortedPrev = item->sortedPrev;
  --count;
}

// Looks for the address before touching the item, so null or an entry of another view gives 0
// without being dereferenced.
std::int32_t WObjectListView::RemoveItem(WObjectListItem* item) {
  for (WObjectListItem* i = head; i != nullptr; i = i->next)
    if (i == item) {
      Unlink(item);
      delete item;
      return 1;
    }
  return 0;
}

// Takes out one entry, the first match in caption order; among equal captions that is the one
// added last.
std::int32_t WObjectListView::RemoveItem(const char* caption) {
  if (caption == nullptr) return 0;
  for (WObjectListItem* i = sortedHead_; i != nullptr; i = i->sortedNext)
    if (CompareNoCase(i->caption.c_str(), caption) == 0) return RemoveItem(i);
  return 0;
}

std::int32_t WObjectListView::RemoveItemAt(std::int32_t index) {
  WObjectListItem* i = head;
  // A negative index skips the loop and is refused by the test below; one past the end runs i to
  // null. Index 1 takes one step, to the second entry added.
  for (std::int32_t n = 0; i != nullptr && n < index; ++n) i = i->next;
  return index >= 0 && i != nullptr ? RemoveItem(i) : 0;
}

// The caption order keeps no tail pointer, so this walks the whole list; null when it is empty.
WObjectListItem* WObjectListView::LastItem() const {
  WObjectListItem* i = sortedHead_;
  while (i != nullptr && i->sortedNext != nullptr) i = i->sortedNext;
  return i;
}

template <class Background>
std::int32_t WObjectListView::TakeBackground(Background* bg) {
  // Checked before anything changes, so a refused background leaves the previous one in place.
  if (status != kWObjectOk || bg == nullptr || !bg->IsOK()) return 0;
  background.reset(bg);
  // The background is held as a WObject, so this function remembers its real type for Draw. It
  // captures nothing, which lets it be stored as a plain function pointer.
  drawBackground_ = [](const WObject& b, DeviceContext dc, int l, int t, int r, int bottom) {
    static_cast<const Background&>(b).Draw(dc, l, t, r, bottom);
  };
  return 1;
}

std::int32_t WObjectListView::SetBackground(WObjectBitmap* bg) { return TakeBackground(bg); }
std::int32_t WObjectListView::SetBackground(WObjectStrip4* bg) { return TakeBackground(bg); }
std::int32_t WObjectListView::SetBackground(WObjectFrame9* bg) { return TakeBackground(bg); }
std::int32_t WObjectListView::SetBackground(WObjectStripV* bg) { return TakeBackground(bg); }
std::int32_t WObjectListView::SetBackground(WObjectStripH* bg) { return TakeBackground(bg); }

void WObjectListView::RemoveBackground() {
  background.reset();
  // Draw tests this pointer before it dereferences background, so both must be cleared together.
  drawBackground_ = nullptr;
}

void WObjectListView::Draw(DeviceContext dc) {
  if (status != kWObjectOk || dc == nullptr) return;
  const std::int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  host::Surface off(w, h);
  if (drawBackground_ != nullptr) drawBackground_(*background, &off, 0, 0, w, h);
  std::int32_t y = -scrollY;
  for (WObjectListItem* i = sortedHead_; i != nullptr; i = i->sortedNext) {
    // Halves are taken separately: a view 200 wide, a picture 50 wide and scrollX 10 give x = 100
    // - 25 - 10 = 65. A caption 80 wide then starts at 65 + 25 - 40 = 50, centred under the
    // picture.
    const std::int32_t x = w / 2 - i->Width() / 2 - scrollX;
    i->Draw(&off, x, y);
    const std::int32_t captionX = x + i->Width() / 2 - font->TextWidth(i->caption.c_str()) / 2;
    font->DrawTextBlended(&off, captionX, y + i->Height(), i->caption.c_str());
    y += i->Height() + font->FontHeight();
  }
  host::Blit(*dc, 0, 0, w, h, &off, 0, 0, host::kRopSourceCopy);
}

std::intptr_t WObjectListView::HandleMessage(std::uint32_t id, std::uintptr_t wparam,
                                             std::intptr_t lparam) {
  // The coordinates are signed 16-bit halves: with the mouse captured the pointer can be left of
  // or above the window, and 0xFFFE must read as -2.
  const int px = int(std::int16_t(lparam & 0xFFFF)), py = int(std::int16_t((lparam >> 16) & 0xFFFF));
  switch (id) {
    case host::kMsgRButtonDown:
      // Capture keeps the moves and the button release coming to this window when the pointer
      // leaves it.
      host::SetCapture(window);
      dragging = true;
      lastPointerX = px;
      lastPointerY = py;
      return 0;
    case host::kMsgMouseMove: {
      if (!dragging) return 0;
      // The content follows the pointer: with scrollX 30, a move from 100 to 110 gives 20. Offsets
      // stop at 0.
      const std::int32_t nx = std::max(0, scrollX + lastPointerX - px);
      const std::int32_t ny = std::max(0, scrollY + lastPointerY - py);
      // Updated even when the offset was held at 0, so dragging back scrolls at once.
      lastPointerX = px;
      lastPointerY = py;
      if (nx != scrollX || ny != scrollY) {
        scrollX = nx;
        scrollY = ny;
        host::RepaintWindow(window);
      }
      return 0;
    }
    case host::kMsgRButtonUp:
      if (dragging) host::ReleaseCapture();
      dragging = false;
      return 0;
    case host::kMsgEraseBackground:
      Draw(reinterpret_cast<DeviceContext>(wparam));
      return 1;
    case host::kMsgPaint:
      return 0;
    case host::kMsgDestroy:
      // Keeps the destructor from destroying the window again, and makes ForwardToObject give any
      // later message default handling.
      window = nullptr;
      return 0;
    default:
      return host::DefaultWindowProc(window, id, wparam, lparam);
  }
}

std::intptr_t ListViewWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                 std::intptr_t lparam) {
  return ForwardToObject<WObjectListView, &WObjectListView::window,
                         &WObjectListView::HandleMessage>(window, id, wparam, lparam);
}
