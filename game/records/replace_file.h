// Saving a file without ever losing it: the bytes go to a temporary file
// beside it, which is then renamed over the old one, so a failed or cut-off
// write leaves the previous content in place.
#pragma once
#include <cstddef>

// Writes `size` bytes as the whole new content of `path`. False (and the old
// file untouched) when the file cannot be written.
bool WriteFileReplacing(const char* path, const void* data, std::size_t size);
