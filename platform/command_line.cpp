/*
 * Builds the argument vector over one private copy of the text: it counts the words, points the
 * entries into the copy, then cuts the words apart. Two file-level variables hold the program path
 * and that copy, so a second parse frees the text under an earlier vector.
 */
#include "platform/command_line.h"

#include <cstring>
#include <new>

#include "host/module.h"

namespace {
char g_modulePath[260];
char* g_textCopy = nullptr;

// Length of the word group at s: the word up to the first space plus the
// spaces after it; 0 at the end of the text.
std::size_t GroupLength(const char* s) {
  std::size_t n = std::strcspn(s, " ");
  return n + std::strspn(s + n, " ");
}
}  // namespace

char** ParseCommandLine(int* argc, const char* text) {
  if (argc != nullptr) *argc = 0;
  char* copy = nullptr;
  int count = 0;
  if (text != nullptr && *text != '\0') {
    std::size_t len = std::strlen(text);
    copy = new (std::nothrow) char[len + 1];
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, len + 1);
    // "a  b c" has the groups "a  ", "b " and "c", so count becomes 3.
    for (const char* p = copy; std::size_t g = GroupLength(p); p += g) ++count;
  }
  char** argv = new (std::nothrow) char*[std::size_t(count) + 1];
  if (argv == nullptr || host::ProgramPathInto(g_modulePath, sizeof g_modulePath) == 0) {
    delete[] argv;
    delete[] copy;
    return nullptr;
  }
  argv[0] = g_modulePath;
  int i = 1;
  for (char* p = copy; i <= count; ++i) {
    std::size_t g = GroupLength(p);
    argv[i] = p;
    p += g;
  }
  // Done last, because GroupLength finds the words by these spaces.
  for (char* p = copy; p != nullptr && *p != '\0'; ++p)
    if (*p == ' ') *p = '\0';
  delete[] g_textCopy;
  g_textCopy = copy;
  if (argc != nullptr) *argc = count + 1;
  return argv;
}

void FreeCommandLine(char** argv) {
  delete[] argv;
  delete[] g_textCopy;
  g_textCopy = nullptr;
}
