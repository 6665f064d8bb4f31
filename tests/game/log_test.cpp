/*
 * Drives Log through its life: created switched off, switched on, written to, closed. What reached
 * the file is read back and split into lines. Printf lines carry a time stamp and PrintfPlain
 * lines do not, so stamps are checked by shape, since the time itself varies.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/log.h"
#include "tests/support/scratch_dir.h"

namespace {

// "[hh:mm:ss] - " with a 24-hour time.
bool StartsWithStamp(const std::string& line) {
  // The length is tested first so that the indexing stays in bounds. The stamp fills positions 0
  // to 12, so 14 characters means at least one character of text, starting at position 13.
  if (line.size() < 14 || line[0] != '[' || line[3] != ':' || line[6] != ':' || line.compare(9, 4, "] - ") != 0)
    return false;
  for (int i : {1, 2, 4, 5, 7, 8})
    if (line[std::size_t(i)] < '0' || line[std::size_t(i)] > '9') return false;
  // Only digits get this far, so stoi cannot throw. Checking the tens digit is enough to keep
  // minutes and seconds below 60.
  return std::stoi(line.substr(1, 2)) < 24 && line[4] < '6' && line[7] < '6';
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start != text.size()) lines.push_back(text.substr(start));  // an unended last line
  return lines;
}

std::string Text(const ScratchDir& dir, const char* name) {
  std::vector<unsigned char> bytes = dir.Read(name);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Log, SwitchedOffFromTheStartAndWritesNothing) {
  ScratchDir dir;
  {
    Log log(dir.File("marksplat.log").c_str());
    EXPECT_EQ(log.IsEnabled(), 0);
    log.PrintfPlain("%s - %s", "a", "b");
    log.Printf("%d", 7);
    log.Write("text");
    log.Close();
  }
  // The file is created, and left empty, even though logging was never switched on.
  EXPECT_TRUE(dir.Exists("marksplat.log"));
  EXPECT_EQ(dir.Read("marksplat.log").size(), 0u);
}

TEST(Log, LineFormatsAndClose) {
  ScratchDir dir;
  Log log(dir.File("marksplat.log").c_str());
  log.SetEnabled(1);
  log.Printf("%d", 7);
  log.PrintfPlain("Log Initialized - logging to %s", "marksplat.log");
  // Close adds a stamped line of its own, the third one, and the two calls after it must add
  // nothing.
  log.Close();
  log.PrintfPlain("after close");
  log.Printf("after close");
  std::vector<std::string> lines = Lines(Text(dir, "marksplat.log"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(StartsWithStamp(lines[0])) << lines[0];
  EXPECT_EQ(lines[0].substr(13), "7");
  EXPECT_EQ(lines[1], "Log Initialized - logging to marksplat.log");
  EXPECT_TRUE(StartsWithStamp(lines[2])) << lines[2];
  EXPECT_EQ(lines[2].substr(13), "Log Closed");
}

TEST(Log, LongLinesAreCutAt255Characters) {
  ScratchDir dir;
  Log log(dir.File("long.log").c_str());
  log.SetEnabled(1);
  std::string longText(400, 'x');
  log.PrintfPlain("%s", longText.c_str());
  log.Printf("%s", longText.c_str());
  // The log is still open here, so lines must reach the file as they are written, not only at
  // close.
  std::string text = Text(dir, "long.log");
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  // The limit includes the stamp, 13 + 242 = 255, but not the newline, which must survive the cut.
  EXPECT_EQ(lines[1].size(), 255u);
  EXPECT_TRUE(StartsWithStamp(lines[1]));
  EXPECT_EQ(text.back(), '\n');
}

TEST(Log, FileThatCannotBeCreatedIsIgnored) {
  ScratchDir dir;
  Log log(dir.File("missing/dir.log").c_str());
  log.SetEnabled(1);
  log.Printf("%s", "nothing");
  log.Close();
  EXPECT_FALSE(dir.Exists("missing"));
}

}  // namespace
