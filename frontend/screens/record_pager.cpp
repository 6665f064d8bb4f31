/*
 * Steps a cursor through one of three shared record tables and shows the record it stands on.
 * Table hides how the tables differ in access, sorting and the user-created mark, so the pager's
 * code is written once. Begin and Step only move the cursor and set changed_; ShowIfChanged later
 * turns that mark into texts, model and voice, then clears it. ShowIcons and IconTime read the
 * model and turn start it leaves behind.
 */
#include "frontend/screens/record_pager.h"

#include "engine/scene/mesh_node.h"
#include "game/media/sound_bank.h"
#include "game/records/record_tables.h"
#include "menulib/icon3d.h"
#include "menulib/text_items.h"
#include "menulib/text_line_pool.h"

namespace {

// Sets the turn's start this far after the change: with a factor of 1, IconTime begins at 500,
// reaches 0 once t has advanced by 500 and is negative from then on.
constexpr float kTurnStartAhead = 500.0f;

// What differs between the three tables.
template <class Record>
struct Table;
template <>
struct Table<PlayerProfile> {
  static PlayerProfileTable& Get() { return GetPlayerProfiles(); }
  static void Sort(RecordSort) { GetPlayerProfiles().SortByRating(); }
  static bool Created(const PlayerProfile& p) { return p.userCreated != 0; }
};
template <>
struct Table<WeaponRecord> {
  static WeaponTable& Get() { return GetWeaponTable(); }
  static void Sort(RecordSort sort) { GetWeaponTable().SortByRating(sort == RecordSort::Catalogue ? 1 : 0); }
  static bool Created(const WeaponRecord&) { return false; }
};
template <>
struct Table<ArenaRecord> {
  static ArenaTable& Get() { return GetArenaTable(); }
  static void Sort(RecordSort) { GetArenaTable().SortByRating(); }
  static bool Created(const ArenaRecord&) { return false; }
};

// A number takes precedence over a text function, and that over the label. A text function that
// returns null queues nothing, so a record may leave a field out.
template <class Record>
void QueueText(TextLine* line, Font* font, const PagerText<Record>& item, const Record& record) {
  if (item.number != nullptr) {
    AddNumberItem(line, font, item.delayMs, item.x, item.y, item.scale, item.number(record));
    return;
  }
  const char* text = item.text != nullptr ? item.text(record) : item.label;
  if (text == nullptr) return;
  if (item.wrapWidth > 0)
    AddWrappedTextItem(line, font, item.delayMs, item.x, item.y, item.scale, text, item.wrapWidth,
                       item.lineStep);
  else if (item.placement == TextPlacement::Centred)
    AddCentredTextItem(line, font, item.delayMs, item.x, item.y, item.scale, text);
  else
    AddTextItem(line, font, item.delayMs, item.x, item.y, item.scale, text);
}

}  // namespace

// An index with no record fails under every filter, All included.
template <class Record>
bool RecordPager<Record>::Passes(int index) const {
  const Record* record = Table<Record>::Get().Get(index);
  if (record == nullptr) return false;
  switch (spec_.filter) {
    case RecordFilter::BuiltIn: return !Table<Record>::Created(*record);
    case RecordFilter::Created: return Table<Record>::Created(*record);
    case RecordFilter::All: break;
  }
  return true;
}

template <class Record>
int RecordPager<Record>::Matching() const {
  int n = 0;
  const int count = RecordCount(Table<Record>::Get());
  for (int i = 0; i < count; ++i)
    if (Passes(i)) ++n;
  return n;
}

template <class Record>
void RecordPager<Record>::Begin(ScreenRun&, bool active) {
  active_ = active;
  changed_ = true;
  shown_ = 0;
  turnStart_ = 0.0f;
  // Sorting has to precede the search: the cursor is a position in the sorted table, and a later
  // sort could leave it on another record.
  Table<Record>::Sort(spec_.sort);
  count_ = RecordCount(Table<Record>::Get());
  cursor_ = 0;
  for (int i = 0; i < count_; ++i) {
    if (Passes(i)) {
      cursor_ = i;
      break;
    }
  }
  voices_ = spec_.voices != nullptr ? spec_.voices() : nullptr;
}

template <class Record>
void RecordPager<Record>::ShowIcons(ScreenRun& run) const {
  for (int k = 0; k < spec_.iconCount; ++k) {
    const int index = spec_.firstIcon + k;
    const bool shown = active_ && k == shown_;
    if (index >= 0 && index < int(run.iconShown.size())) run.iconShown[std::size_t(index)] = shown;
    Icon3D* icon = run.IconAt(index);
    MeshNode* mesh = icon != nullptr ? icon->GetMeshObject() : nullptr;
    if (mesh == nullptr) continue;
    if (shown)
      mesh->flags &= ~kNodeHidden;
    else
      mesh->flags |= kNodeHidden;
  }
}

template <class Record>
bool RecordPager<Record>::ShowIfChanged(ScreenRun& run) {
  if (!changed_ || !active_) return false;
  if (const Record* record = Table<Record>::Get().Get(cursor_)) {
    TextLine* line = run.LineAt(spec_.line);
    if (line != nullptr)
      for (const PagerText<Record>& item : spec_.texts) QueueText(line, run.fontA, item, *record);
    if (spec_.iconOf != nullptr) shown_ = spec_.iconOf(*record);
    if (voices_ != nullptr && spec_.voiceOf != nullptr) {
      voices_->StopAll();
      voices_->PlayNext(spec_.voiceOf(*record), 0, 1.0f);
    }
  }
  // The turn restarts and the mark is cleared even if no record stands at the cursor, so an empty
  // table is not tried again each frame.
  turnStart_ = run.t + kTurnStartAhead;
  changed_ = false;
  return true;
}

template <class Record>
void RecordPager<Record>::Step(ScreenRun& run, int direction) {
  if (spec_.line >= 0 && spec_.line < int(run.lines.size())) {
    ReleaseTextLine(run.lines[std::size_t(spec_.line)]);
    run.lines[std::size_t(spec_.line)] = AcquireTextLine();
  }
  count_ = RecordCount(Table<Record>::Get());
  if (count_ <= 0) {
    cursor_ = 0;
  } else {
    // A step back is taken as count_ - 1 steps forward, which avoids a negative remainder. With 5
    // records and the cursor at 0, it tries 4, 3, 2, 1 and finally 0 itself, so a lone match stays
    // selected. The inner remainder first folds next into the current count, in case the table has
    // shrunk.
    const int step = direction < 0 ? count_ - 1 : 1;
    int next = cursor_;
    for (int tries = 0; tries < count_; ++tries) {
      next = ((next % count_ + count_) % count_ + step) % count_;
      if (Passes(next)) {
        cursor_ = next;
        break;
      }
    }
  }
  // Set even when the cursor has not moved, since the fresh line needs its texts again.
  changed_ = true;
}

template <class Record>
void RecordPager<Record>::Exit() {
  if (voices_ != nullptr) voices_->StopAll();
}

template <class Record>
void RecordPager<Record>::End() {
  // Cleared before the bank is freed, so a later Exit cannot reach freed voices.
  voices_ = nullptr;
  if (spec_.freeVoices != nullptr) spec_.freeVoices();
}

// The method bodies are visible only in this file, so a pager over another record type needs both
// a Table specialisation and a line here.
template class RecordPager<PlayerProfile>;
template class RecordPager<WeaponRecord>;
template class RecordPager<ArenaRecord>;

int CountCreatedPlayers() {
  PlayerProfileTable& table = GetPlayerProfiles();
  int n = 0;
  for (int i = 0; i < RecordCount(table); ++i)
    if (const PlayerProfile* p = table.Get(i); p != nullptr && p->userCreated != 0) ++n;
  return n;
}
