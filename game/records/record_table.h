// A table of fixed-size records backed by one file of the working directory:
// it reads the file when constructed and writes it back when destroyed. The
// player, rifle, arena and key tables are all of this form.
#pragma once
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/records/record_file.h"
#include "game/records/record_layouts.h"
#include "game/records/replace_file.h"

template <class Record>
class RecordTable {
 public:
  // Keeps the name, removes temporary files that killed saves left beside it
  // and reads the file; a missing, empty or damaged file gives an empty table
  // (or the whole records it holds). A file that exists but cannot be read is
  // never written by this table.
  explicit RecordTable(const char* fileName) : fileName_(fileName ? fileName : "") {
    if (fileName_.empty()) return;
    RemoveStaleTemporaries(fileName_.c_str());
    std::vector<unsigned char> bytes;
    RecordFileState state = RecordFileState::kMissing;
    int n = ReadRecordFile(fileName_.c_str(), sizeof(Record), bytes, &state);
    keepFile_ = state == RecordFileState::kUnreadable;
    if (n <= 0) return;
    records_.reset(new (std::nothrow) Record[std::size_t(n)]);
    if (!records_) return;
    std::memcpy(static_cast<void*>(records_.get()), bytes.data(), bytes.size());
    count_ = n;
    for (int i = 0; i < count_; ++i) TerminateTexts(records_[std::size_t(i)]);
  }

  // Writes the table back; an empty table, or one whose file could not be
  // read, leaves its old file alone.
  ~RecordTable() { Save(); }

  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;

  int Count() const { return count_; }
  const std::string& FileName() const { return fileName_; }

  // The record at index, or null outside 0 to count - 1.
  Record* Get(int index) { return index >= 0 && index < count_ ? &records_[std::size_t(index)] : nullptr; }
  const Record* Get(int index) const {
    return index >= 0 && index < count_ ? &records_[std::size_t(index)] : nullptr;
  }

  // Copies the record into row index. An index at or beyond the count first
  // grows the table to index + 1 rows, the new rows zero-filled. A negative
  // index, or a table that cannot grow, changes nothing (false).
  bool Set(int index, const Record& record) {
    if (index < 0 || index == std::numeric_limits<int>::max()) return false;
    Record copy = record;  // the record may be a row of this table
    if (index >= count_ && !Grow(index + 1)) return false;
    records_[std::size_t(index)] = copy;
    TerminateTexts(records_[std::size_t(index)]);
    return true;
  }

  // Writes the count and the records now. Nothing without a name or rows,
  // or when the file was there but unreadable.
  bool Save() const {
    if (fileName_.empty() || count_ <= 0 || !records_ || keepFile_) return false;
    return WriteRecordFile(fileName_.c_str(), count_, records_.get(), sizeof(Record));
  }

 protected:
  // Orders the rows by descending score; equal scores keep their order.
  template <class ScoreOf>
  void SortDescending(ScoreOf scoreOf) {
    if (count_ < 2) return;
    std::vector<std::pair<float, int>> keys(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i) keys[std::size_t(i)] = {scoreOf(records_[std::size_t(i)]), i};
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::unique_ptr<Record[]> sorted(new (std::nothrow) Record[std::size_t(count_)]);
    if (!sorted) return;
    for (int i = 0; i < count_; ++i) sorted[std::size_t(i)] = records_[std::size_t(keys[std::size_t(i)].second)];
    records_ = std::move(sorted);
  }

 private:
  bool Grow(int rows) {
    std::unique_ptr<Record[]> grown(new (std::nothrow) Record[std::size_t(rows)]);
    if (!grown) return false;
    std::memset(static_cast<void*>(grown.get()), 0, sizeof(Record) * std::size_t(rows));
    if (count_ > 0) std::memcpy(static_cast<void*>(grown.get()), records_.get(), sizeof(Record) * std::size_t(count_));
    records_ = std::move(grown);
    count_ = rows;
    return true;
  }

  std::unique_ptr<Record[]> records_;
  int count_ = 0;
  std::string fileName_;
  bool keepFile_ = false;
};

// The number of rows of any table.
template <class Record>
int RecordCount(const RecordTable<Record>& table) {
  return table.Count();
}

class PlayerProfileTable : public RecordTable<PlayerProfile> {
 public:
  using RecordTable::RecordTable;
  // Descending rating; rows with equal ratings keep their order.
  void SortByRating();
};

class WeaponTable : public RecordTable<WeaponRecord> {
 public:
  using RecordTable::RecordTable;
  // Descending rating, or with `catalogueOrder` set the catalogue's order.
  void SortByRating(int catalogueOrder);
};

class ArenaTable : public RecordTable<ArenaRecord> {
 public:
  using RecordTable::RecordTable;
  void SortByRating();
};
