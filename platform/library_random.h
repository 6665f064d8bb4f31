// The platform library's two 15-bit generators, each starting from state 1.
#pragma once
#include <cstdint>

int LibraryRandom();                    // 0..32767 on the library's state
int QuantizerRandom();                  // 0..32767 on the quantiser's state
void SetQuantizerSeed(std::uint32_t seed);  // sets the quantiser's state
