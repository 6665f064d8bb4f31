// Stand-in for loading and saving until the codec registry lands: every load
// fails with 303 (301 for a null name) and nothing is saved.
#include "platform/image.h"

int Image::Load(const char* file) {
  if (!file) {
    error = IMAGE_BAD_PARAMETERS;
    return 0;
  }
  return LoadWithOptions(file, nullptr);
}

int Image::LoadWithOptions(const char* file, void* /*options*/) {
  error = file ? IMAGE_LOAD_FAILED : IMAGE_BAD_PARAMETERS;
  valid = 0;
  return 0;
}

int Image::Save(const char* file) { return SaveWithOptions(file, nullptr); }

int Image::SaveWithOptions(const char* file, void* /*options*/) {
  if (!file) error = IMAGE_BAD_PARAMETERS;
  return 0;
}
