#pragma once
// Linux names for the program's file paths: '\' reads as '/', a trailing
// separator is dropped (the file itself is meant), and a
// component that does not exist under its exact name is looked up
// case-insensitively (ASCII letters) in its directory, component by component.

#include <string>
#include <string_view>

// The path to open on disk. When nothing matches, the rest of the path is
// kept as given (with '/' separators), so opening it fails as usual.
std::string ResolveFilePath(std::string_view path);

// True when path names a regular file (following symbolic links).
bool IsRegularFile(const std::string& path);
