// Every sound effect and music track of the data set, synthesised.
#pragma once
#include <string>
#include <vector>

#include "tools/writers/byte_writer.h"

namespace mkdata {

struct NamedFile {
  std::string path;  // archive-relative or loose path
  writers::Bytes bytes;
};

// The effects of sound.dat (paths under sound/) and the loose DATA/SOUND/ files.
std::vector<NamedFile> MakeArchiveEffects();
std::vector<NamedFile> MakeLooseEffects();

// The 13 music tracks, music/track01.wav .. music/track13.wav, each distinct.
std::vector<NamedFile> MakeMusic();

}  // namespace mkdata
