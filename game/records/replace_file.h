// Saving a file without ever losing it: the bytes go to a temporary file
// beside it (named after it, with ".tmp" and the process id), which is synced
// and renamed over the old one, and the directory is synced after, so a
// failed or cut-off write leaves the previous content in place and a crash
// after the save cannot bring the old content back.
#pragma once
#include <cstddef>
#include <string>

// Writes `size` bytes as the whole new content of `path`. A symbolic link is
// saved through to its target; an existing file keeps its mode bits. False
// (the old file untouched, one line on standard error naming the file) when
// the file cannot be written.
bool WriteFileReplacing(const char* path, const void* data, std::size_t size);

// Removes the temporary files WriteFileReplacing leaves beside `path` when a
// process is killed mid-save: those of processes that no longer run (and this
// process's own, since it is not saving). Called before a file is first read.
void RemoveStaleTemporaries(const char* path);

// The file a save of `path` writes: path itself, or the end of its chain of
// symbolic links (which need not exist yet).
std::string SaveTarget(const char* path);
