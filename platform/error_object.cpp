/*
 * Supplies the base error text and a wrapping lookup for the text tables of derived classes.
 */
#include "platform/error_object.h"

namespace {
const char* const kErrorObjectTexts[] = {"No errors have occured."};
}

const char* ErrorObject::GetErrorString() const { return kErrorObjectTexts[0]; }

const char* ErrorTableText(int code, int firstCode, const char* const* texts, int count) {
  if (texts == nullptr || count <= 0) return "";
  if (code == 0) return texts[0];
  // Code 299 with first code 300 and four texts gives -1, corrected below to 3.
  long long index = (static_cast<long long>(code) - firstCode) % count;
  if (index < 0) index += count;
  return texts[index];
}
