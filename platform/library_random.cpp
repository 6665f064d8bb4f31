/*
 * Keeps two separate generator states, so drawing or reseeding the quantiser's numbers leaves the
 * library's own sequence undisturbed.
 */
#include "platform/library_random.h"

#include "host/rand15.h"

namespace {
host::Lcg15& LibraryState() {
  static host::Lcg15 state;
  return state;
}
host::Lcg15& QuantizerState() {
  static host::Lcg15 state;
  return state;
}
}  // namespace

int LibraryRandom() { return LibraryState().Next(); }
int QuantizerRandom() { return QuantizerState().Next(); }
void SetQuantizerSeed(std::uint32_t seed) { QuantizerState().state = seed; }
