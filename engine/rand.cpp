#include "engine/rand.h"

#include "engine/timer.h"
#include "host/rand15.h"

namespace {

host::Lcg15& Generator() {
  // Seeded from the timer once it runs, before main.
  static host::Lcg15 generator{TimerMs()};
  return generator;
}

[[maybe_unused]] const host::Lcg15& kSeededBeforeMain = Generator();

}  // namespace

int Rand() { return Generator().Next(); }

void SeedRand(std::uint32_t state) { Generator().state = state; }
