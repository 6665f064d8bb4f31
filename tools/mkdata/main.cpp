// mkdata OUTDIR: writes the program's self-made data set into OUTDIR.
#include <cstdio>
#include <string>

#include "tools/mkdata/data_set.h"
#include "tools/mkdata/sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdata OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  mkdata::DataSet set;
  set.AddToArchive("sound.dat", mkdata::MakeArchiveEffects());
  set.AddToArchive("sound.dat", mkdata::MakeMusic());
  set.AddLoose(mkdata::MakeLooseEffects());
  if (!mkdata::WriteLoose(set, out)) return 1;
  std::printf("mkdata: wrote %zu loose files to %s\n", set.loose.size(), out.c_str());
  return 0;
}
