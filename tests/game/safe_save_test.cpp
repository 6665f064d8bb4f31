// Saves of the record tables and states.rec under the ways a user's files
// break: killed saves, unreadable files, FIFOs, links, read-only folders.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/records/default_records.h"
#include "game/records/record_file.h"
#include "game/records/record_table.h"
#include "game/records/replace_file.h"
#include "game/records/settings.h"
#include "game/records/states_file.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr int kCannotDropRoot = 99;  // the child's status when root's rights cannot be dropped

// The four tables on the files of one directory, as a whole run of the
// program holds them: read at start, filled with the defaults, written at the end.
void WholeRun(const std::string& dir) {
  PlayerProfileTable players((dir + "/player.rec").c_str());
  WeaponTable weapons((dir + "/weapon.rec").c_str());
  ArenaTable arenas((dir + "/arena.rec").c_str());
  KeyMap keys((dir + "/keyboard.rec").c_str());
  CreateDefaultRecords(players, weapons, arenas, keys);
  LoadGameSettingsFrom((dir + "/states.rec").c_str(), RecordCount(players));
  SaveGameSettingsTo((dir + "/states.rec").c_str());
}

struct ChildResult {
  int status = -1;  // the exit code, or -1 when the child died of a signal
  std::string said;  // its standard error
};

// Runs body in a child process that, like a user, cannot read or write what
// its permissions forbid (the tests may run as root: the child then becomes
// nobody). The child is stopped after 20 s so a hang fails instead of waiting.
ChildResult RunAsUser(const std::function<void()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], 2);
    ::alarm(20);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(kCannotDropRoot);
    body();
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildResult result;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.said.append(buffer, std::size_t(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::size_t Lines(const std::string& text) { return std::size_t(std::count(text.begin(), text.end(), '\n')); }

std::vector<std::string> Temporaries(const ScratchDir& dir) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (entry.path().filename().string().find(".tmp") != std::string::npos)
      out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A process id that no longer runs: a child that ended and was reaped.
pid_t DeadProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

std::vector<unsigned char> RecordFile(int count, unsigned char fill) {
  std::vector<unsigned char> out(4 + std::size_t(count) * sizeof(PlayerProfile), fill);
  for (int i = 0; i < 4; ++i) out[std::size_t(i)] = static_cast<unsigned char>(std::uint32_t(count) >> (8 * i));
  return out;
}

TEST(SafeSave, KilledSavesLeaveWholeFilesAndTheNextStartRemovesTheirTemporaries) {
  ScratchDir dir;
  const std::string path = dir.File("player.rec");
  // Saves of a few megabytes, so kills land inside them as well as between.
  const std::vector<unsigned char> a = RecordFile(6000, 'a'), b = RecordFile(5000, 'b');
  ASSERT_TRUE(dir.Write("player.rec", a));
  for (int round = 0; round < 12; ++round) {
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      ::close(2);  // nothing to say
      for (int i = 0;; ++i) {
        const std::vector<unsigned char>& next = (i & 1) ? a : b;
        WriteRecordFile(path.c_str(), int(next.size() / sizeof(PlayerProfile)), next.data() + 4,
                        sizeof(PlayerProfile));
      }
    }
    ::usleep(useconds_t(2000 + round * 3000));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    const std::vector<unsigned char> now = dir.Read("player.rec");
    EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
  }
  // Temporaries of processes that are gone, of this one, of one that runs
  // (process 1 always does) and names that only look alike.
  const std::string dead = std::to_string(DeadProcess());
  for (const std::string& name : {"player.rec.tmp" + dead, "player.rec.tmp" + std::to_string(::getpid()),
                                  std::string("player.rec.tmp1"), std::string("player.rec.tmpx"),
                                  "weapon.rec.tmp" + dead})
    ASSERT_TRUE(dir.Write(name, std::string("partial")));
  {
    PlayerProfileTable table(path.c_str());
    EXPECT_EQ(RecordCount(table), int((dir.Read("player.rec").size() - 4) / sizeof(PlayerProfile)));
  }
  EXPECT_EQ(Temporaries(dir), (std::vector<std::string>{"player.rec.tmp1", "player.rec.tmpx", "weapon.rec.tmp" + dead}));
}

// A file that exists but cannot be read keeps what it is through a whole run
// and is named once; the other files are written as usual, and nothing hangs.
TEST(SafeSave, UnreadableFilesAreLeftAsTheyAreThroughAWholeRun) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"no permission",
       [](const std::string& p) {
         const std::vector<unsigned char> bytes = RecordFile(2, 'q');
         std::FILE* f = std::fopen(p.c_str(), "wb");
         std::fwrite(bytes.data(), 1, bytes.size(), f);
         std::fclose(f);
         ::chmod(p.c_str(), 0);
       }},
      {"named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
      {"directory", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    fs::permissions(dir.Path(), fs::perms::all);  // the user may write here
    for (const char* file : {"player.rec", "states.rec"}) c.make(dir.File(file));
    struct stat before {};
    ASSERT_EQ(::lstat(dir.File("player.rec").c_str(), &before), 0);
    // Only a regular file is read here: a FIFO would block the test.
    const auto bytesOf = [&](const char* file) {
      return fs::is_regular_file(dir.File(file)) ? dir.Read(file) : std::vector<unsigned char>();
    };
    const std::vector<unsigned char> bytesBefore = bytesOf("player.rec");

    const ChildResult run = RunAsUser([&] { WholeRun(dir.Path()); });
    if (run.status == kCannotDropRoot) GTEST_SKIP() << "root's rights cannot be dropped here";
    EXPECT_EQ(run.status, 0) << run.said;
    EXPECT_EQ(Lines(run.said), 2u) << run.said;
    for (const char* file : {"player.rec", "states.rec"})
      EXPECT_NE(run.said.find("cannot read " + dir.File(file)), std::string::npos) << run.said;

    struct stat after {};
    ASSERT_EQ(::lstat(dir.File("player.rec").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(bytesOf("player.rec"), bytesBefore);
    EXPECT_EQ(dir.Read("weapon.rec").size(), 4u + 8 * sizeof(WeaponRecord));
    EXPECT_TRUE(Temporaries(dir).empty());
  }
}

TEST(SafeSave, AReadOnlyFolderGivesOneLinePerFileAndKeepsTheOldOnes) {
  ScratchDir dir;
  const std::vector<unsigned char> old = RecordFile(1, 'o');
  ASSERT_TRUE(dir.Write("player.rec", old));
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const ChildResult run = RunAsUser([&] { WholeRun(dir.Path()); });
  fs::permissions(dir.Path(), fs::perms::owner_all);
  if (run.status == kCannotDropRoot) GTEST_SKIP() << "root's rights cannot be dropped here";
  EXPECT_EQ(run.status, 0) << run.said;
  EXPECT_EQ(Lines(run.said), 5u) << run.said;
  for (const char* file : {"player.rec", "weapon.rec", "arena.rec", "keyboard.rec", "states.rec"})
    EXPECT_NE(run.said.find("could not save " + dir.File(file)), std::string::npos) << run.said;
  EXPECT_EQ(dir.Read("player.rec"), old);
  EXPECT_EQ(dir.EntryCount(), 1u);
}

// A save through a symbolic link (or a chain of them) replaces the file at
// its end, keeping the link and the file's mode bits; a link to a file not
// there yet makes it.
TEST(SafeSave, SymbolicLinksAreSavedThroughToTheirTargetKeepingItsMode) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points at
    std::string target;                                       // relative to the folder
    bool targetExists;
  };
  const Case cases[] = {
      {"relative", {{"player.rec", "saves/player.rec"}}, "saves/player.rec", true},
      {"chain", {{"player.rec", "link2"}, {"link2", "saves/player.rec"}}, "saves/player.rec", true},
      {"absolute", {{"player.rec", "@/saves/player.rec"}}, "saves/player.rec", true},
      {"dangling", {{"player.rec", "saves/new.rec"}}, "saves/new.rec", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    fs::create_directory(dir.File("saves"));
    if (c.targetExists) {
      ASSERT_TRUE(dir.Write(c.target, std::string("old")));
      ::chmod(dir.File(c.target).c_str(), 0640);
    }
    for (const auto& [link, to] : c.links)
      fs::create_symlink(to[0] == '@' ? dir.Path() + to.substr(1) : to, dir.File(link));
    EXPECT_EQ(SaveTarget(dir.File("player.rec").c_str()), dir.File(c.target));
    ASSERT_TRUE(WriteFileReplacing(dir.File("player.rec").c_str(), "new", 3));
    EXPECT_TRUE(fs::is_symlink(dir.File("player.rec")));
    EXPECT_EQ(dir.Read(c.target), (std::vector<unsigned char>{'n', 'e', 'w'}));
    struct stat st {};
    ASSERT_EQ(::stat(dir.File(c.target).c_str(), &st), 0);
    if (c.targetExists) {
      EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_TRUE(Temporaries(dir).empty());
  }
}

TEST(SafeSave, ANewFileGetsTheUsualModeAndAnExistingOneKeepsItsOwn) {
  ScratchDir dir;
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteFileReplacing(dir.File("fresh.rec").c_str(), "x", 1));
  ASSERT_TRUE(dir.Write("kept.rec", std::string("y")));
  ::chmod(dir.File("kept.rec").c_str(), 0604);
  ASSERT_TRUE(WriteFileReplacing(dir.File("kept.rec").c_str(), "z", 1));
  ::umask(mask);
  struct stat fresh {}, kept {};
  ASSERT_EQ(::stat(dir.File("fresh.rec").c_str(), &fresh), 0);
  ASSERT_EQ(::stat(dir.File("kept.rec").c_str(), &kept), 0);
  EXPECT_EQ(fresh.st_mode & 07777, 0644u);
  EXPECT_EQ(kept.st_mode & 07777, 0604u);
}

}  // namespace
