// fuzzseed KITDIR OUTDIR: the seed files of the fuzz corpora from a data kit
// (see seed_files.h); tools/test.sh sorts them into each target's corpus.
#include <cstdio>

#include "tools/fuzzseed/seed_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzzseed KITDIR OUTDIR\n");
    return 2;
  }
  return fuzzseed::WriteSeedFiles(argv[1], argv[2]) ? 0 : 1;
}
