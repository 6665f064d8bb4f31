/*
 * One process-wide generator backs both functions, so reseeding affects every later draw.
 */
#include "host/rand15.h"

namespace host {
namespace {
Lcg15& Generator() {
  static Lcg15 generator;
  return generator;
}
}  // namespace

int Rand15() { return Generator().Next(); }
void SeedRand15(std::uint32_t seed) { Generator().state = seed; }

}  // namespace host
