// The spoken rifle and arena names of the menus, made with espeak-ng's
// Russian voice.
#pragma once
#include <vector>

#include "tools/mkdata/sounds.h"

namespace mkdata {

// false with a message on standard error when espeak-ng cannot be run.
bool MakeVoices(std::vector<NamedFile>& out);

}  // namespace mkdata
