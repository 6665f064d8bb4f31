/*
 * Covers small platform services: error texts, command line splitting, the DirectX version
 * decision, system information, random numbers, console caption and memory sizes. The DirectX test
 * replaces the real probes with functions that read the static switches in FakeDesktop, so its
 * assertions depend on the order in which those switches are changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/module.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/error_object.h"
#include "platform/library_random.h"
#include "platform/memory.h"
#include "platform/system_info.h"

TEST(ErrorObject, BaseTextAndTableLookup) {
  ErrorObject e;
  EXPECT_TRUE(e.IsOk());
  e.error = 7;
  EXPECT_TRUE(e.Failed());
  EXPECT_STREQ(e.GetErrorString(), "No errors have occured.");
  const char* const image[] = {"Ok", "Invalid Parameters", "Out of memory", "Could not retrieve image"};
  struct Case { int code; const char* text; };
  // With base 300 the four texts answer codes 300 to 303, so 302 is entry 2. Code 0 gives the
  // first text, a code past the table entry 1, and other codes below the base the last one.
  for (Case c : {Case{0, "Ok"}, Case{302, "Out of memory"}, Case{303, "Could not retrieve image"},
                 Case{305, "Invalid Parameters"}, Case{299, "Could not retrieve image"},
                 Case{-5, "Could not retrieve image"}})
    EXPECT_STREQ(ErrorTableText(c.code, 300, image, 4), c.text) << c.code;
}

std::vector<std::string> Args(const char* text) {
  int argc = -1;
  char** argv = ParseCommandLine(&argc, text);
  std::vector<std::string> out;
  // The strings are copied out before FreeCommandLine releases them.
  for (int i = 0; argv != nullptr && i < argc; ++i) out.push_back(argv[i]);
  FreeCommandLine(argv);
  return out;
}

TEST(CommandLine, SplitsAtSpacesOnly) {
  std::string self = host::ProgramPath();
  using V = std::vector<std::string>;
  EXPECT_EQ(Args(nullptr), V{self});
  EXPECT_EQ(Args(""), V{self});
  // A leading space yields an empty argument, while a run of spaces after a word separates only
  // once. Quotes and tabs are ordinary characters.
  EXPECT_EQ(Args(" a  b"), (V{self, "", "a", "b"}));
  EXPECT_EQ(Args("a  b"), (V{self, "a", "b"}));
  EXPECT_EQ(Args("\"x y\"\tz"), (V{self, "\"x", "y\"\tz"}));
  EXPECT_EQ(Args("a "), (V{self, "a"}));
}

int Build(int n) { return n; }
// The switches are static because the probes are free functions with no object to read from; they
// keep their values from one assertion to the next.
struct FakeDesktop {
  static inline int build = -1;
  static inline bool modules = true, second = true, primary = true, third = true;
  static inline int loads = 0;
};
bool FakeHasModule(const char*) { ++FakeDesktop::loads; return FakeDesktop::modules; }
bool FakeHasExport(const char*, const char*) { return FakeDesktop::modules; }
int FakeBuild() { return FakeDesktop::build; }
bool FakeYes() { return true; }
bool FakeSecond() { return FakeDesktop::second; }
bool FakePrimary() { return FakeDesktop::primary; }
bool FakeThird() { return FakeDesktop::third; }

TEST(DirectXVersion, ProbeDecisions) {
  DirectXProbe p{FakeHasModule, FakeHasExport, FakeBuild, FakeYes, FakeSecond, FakePrimary, FakeThird};
  // NT family by OS version.
  EXPECT_EQ(GetDirectXVersion(kPlatformNT, 0x351, p), 0);
  EXPECT_EQ(GetDirectXVersion(kPlatformNT, 0x400, p), 0x300);
  FakeDesktop::modules = false;
  EXPECT_EQ(GetDirectXVersion(kPlatformNT, 0x400, p), 0x200);
  EXPECT_EQ(GetDirectXVersion(kPlatformNT, 0x500, p), 0x501);
  // Desktop family: a late build answers without loading anything.
  FakeDesktop::loads = 0;
  FakeDesktop::build = 0x10000 + 1354;
  EXPECT_EQ(GetDirectXVersion(kPlatformWin9x, 0x40A, p), 0x501);
  EXPECT_EQ(FakeDesktop::loads, 0);
  FakeDesktop::build = 950;
  EXPECT_EQ(GetDirectXVersion(kPlatformWin9x, 0x400, p), 0);
  // From here switches are only turned off, never on again, so each call sees one more failing
  // probe. The last result is 0x100 although primary is off too, so second has to be decided
  // before primary.
  FakeDesktop::modules = true;
  EXPECT_EQ(GetDirectXVersion(kPlatformWin9x, 0x400, p), 0x500);
  FakeDesktop::third = false;
  EXPECT_EQ(GetDirectXVersion(kPlatformWin9x, 0x400, p), 0x300);
  FakeDesktop::primary = false;
  EXPECT_EQ(GetDirectXVersion(kPlatformWin9x, 0x400, p), 0);
  FakeDesktop::second = false;
  EXPECT_EQ(GetDirectXVersion(kPlatformWin9x, 0x400, p), 0x100);
  // On Linux none of the libraries exist.
  EXPECT_EQ(GetDirectXVersion(kPlatformOther, 0), 0);
}

TEST(SystemInfo, LinuxEquivalents) {
  SystemInfo info;
  EXPECT_EQ(info.argc, 0);
  EXPECT_EQ(info.argv, nullptr);
  EXPECT_EQ(info.platform, kPlatformOther);
  EXPECT_EQ(info.platformName, nullptr);
  EXPECT_EQ(info.directXVersion, 0);
  EXPECT_NE(info.osVersion, 0);
#if defined(__x86_64__)
  EXPECT_EQ(HasMMX(), 1);
  EXPECT_EQ(info.processorClass, kCpuMMX);
#endif
  // Hands the array to info, whose destructor releases it; the count is the program path plus x.
  info.argv = ParseCommandLine(&info.argc, "x");
  EXPECT_EQ(info.argc, 2);  // the destructor frees it
}

TEST(SystemServices, RandomConsoleAndMemory) {
  // The generators run independently (the quantiser's may have been used by
  // other tests of this process, so it is seeded first).
  SetQuantizerSeed(1);
  EXPECT_EQ(QuantizerRandom(), 41);
  EXPECT_EQ(QuantizerRandom(), 18467);
  SetQuantizerSeed(0);
  // Drawn between seeding and reading the quantiser's generator: 38 is the first value for seed 0,
  // so this call must not have advanced it.
  int first = LibraryRandom();
  EXPECT_EQ(QuantizerRandom(), 38);
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 32767);
  EXPECT_EQ(SetConsoleCaption(nullptr), 0);
  EXPECT_EQ(SetConsoleCaption("\xCA\xF0"), 1);
  EXPECT_GT(TotalPhysicalMemory(), 0u);
  EXPECT_LE(AvailablePhysicalMemory(), TotalPhysicalMemory());
  EXPECT_GT(TotalVirtualMemory(), 0u);
  EXPECT_LE(AvailableVirtualMemory(), TotalVirtualMemory());
}
