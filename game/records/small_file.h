// Reads a small data file (an archive entry or a plain file) whole into
// memory, at most a given number of bytes, so its reader parses from a
// bounded buffer and a file that ends early is seen as such.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Fills `out` with the file's first bytes, at most maxBytes of them: true
// when the file could be opened (an empty file gives no bytes), false when
// it could not.
bool ReadSmallFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& out);
