// One record column of a menu screen: pages through the player, rifle or arena
// table one record at a time, showing the record's texts on a pooled text
// line, its 3D model (one of a run of the screen's icons, chosen by a byte of
// the record) turning from a fresh start at each change, and optionally
// speaking its voice. The players overview, the match set-up's three columns
// and the information screens are all this pager with different data.
//
// How to use it in a CycleScreen:
//   1. List the column's icons as one run of the screen's IconSpecs (index =
//      the record's icon byte) and give the screen one pooled LineSpec per
//      pager (the first pooled entry draws the whole pool in its place).
//   2. Describe the column in a const PagerSpec<Record> at namespace scope:
//      which records (filter), sort, texts, icons, icon time factor, voices.
//   3. BeforeLoop: pager.Begin(run, active) sorts the table, puts the cursor
//      on the first record the filter lets through and takes the bank.
//   4. Frame: pager.ShowIcons(run) hides every icon of the run but the shown
//      one (mesh hidden flag and run.iconShown).
//   5. IconTime: when pager.Owns(icon), return pager.IconTime(t).
//   6. AfterIcons: pager.ShowIfChanged(run) queues the record's texts once
//      after each change; it returns true then, the moment to store
//      pager.Cursor() where the screen keeps the choice.
//   7. Plus / minus: latched hot-spot actions calling pager.Step(run, +1/-1).
//   8. OnExit: pager.Exit() silences the voice; AfterLoop: pager.End() frees
//      the voice bank. The cycle empties the pool itself.
// A step over an empty table keeps the cursor at 0 and shows nothing; a
// search for a record the filter lets through makes at most one pass.
#pragma once
#include <cstdint>
#include <span>

#include "game/records/record_layouts.h"
#include "menulib/screen_cycle.h"

class SoundBank;

// Which records of the table a pager shows.
enum class RecordFilter : std::uint8_t { All, BuiltIn, Created };
// How Begin orders the shared table (the order stays for the launch to read).
enum class RecordSort : std::uint8_t { Rating, Catalogue };

// One text queued for a record: a fixed label, a text field or a number of
// the record (exactly one of label, text, number set). A nonzero wrapWidth
// breaks the text into lines lineStep apart.
template <class Record>
struct PagerText {
  const char* label = nullptr;
  const char* (*text)(const Record&) = nullptr;
  std::int32_t (*number)(const Record&) = nullptr;
  int x = 0, y = 0;
  float scale = 1.0f;
  int delayMs = 1;
  TextPlacement placement = TextPlacement::Left;
  int wrapWidth = 0, lineStep = 0;
};

template <class Record>
struct PagerSpec {
  RecordFilter filter = RecordFilter::All;
  RecordSort sort = RecordSort::Rating;
  std::span<const PagerText<Record>> texts{};
  int firstIcon = 0;                          // the run of icons in the screen's IconSpecs
  int iconCount = 0;
  int (*iconOf)(const Record&) = nullptr;     // which of them a record shows
  float timeFactor = 1.0f;                    // the shown icon's time: (turn start - t) x factor
  int line = 0;                               // the pooled line (index into the screen's lines)
  SoundBank* (*voices)() = nullptr;           // the voice bank, taken at Begin (may give null)
  void (*freeVoices)() = nullptr;             // called by End
  int (*voiceOf)(const Record&) = nullptr;    // the group that speaks a record
};

template <class Record>
class RecordPager {
 public:
  explicit RecordPager(const PagerSpec<Record>& spec) : spec_(spec) {}

  // Sorts the table, takes its count and puts the cursor on the first record
  // from 0 upward that the filter lets through (0 when none does); marks the
  // column changed. An inactive pager shows no icon and queues nothing.
  void Begin(ScreenRun& run, bool active);
  // Hides every icon of the run but the shown one (none while inactive).
  void ShowIcons(ScreenRun& run) const;
  // After a change: queues the record's texts at the cursor (when it exists),
  // takes its icon byte, speaks it; restarts the turn and returns true.
  bool ShowIfChanged(ScreenRun& run);
  // Releases the pooled line, takes a fresh one, moves the cursor one record
  // the filter lets through forward (+1) or back (-1), wrapping; marks changed.
  void Step(ScreenRun& run, int direction);
  // Stops the voice (the exit starts); frees the bank (Run has ended).
  void Exit();
  void End();

  bool Owns(int icon) const { return icon >= spec_.firstIcon && icon < spec_.firstIcon + spec_.iconCount; }
  float IconTime(float t) const { return (turnStart_ - t) * spec_.timeFactor; }
  int Cursor() const { return cursor_; }
  int Count() const { return count_; }
  int Shown() const { return shown_; }
  bool Active() const { return active_; }
  // How many records of the table the filter lets through.
  int Matching() const;

 private:
  bool Passes(int index) const;

  const PagerSpec<Record> spec_;  // its spans point into the screen's constant arrays
  bool active_ = false;
  bool changed_ = true;
  int cursor_ = 0, count_ = 0, shown_ = 0;
  float turnStart_ = 0.0f;
  SoundBank* voices_ = nullptr;
};

using PlayerPager = RecordPager<PlayerProfile>;
using WeaponPager = RecordPager<WeaponRecord>;
using ArenaPager = RecordPager<ArenaRecord>;

// The number of user-created profiles of the player table in its current
// order; changes nothing.
int CountCreatedPlayers();
