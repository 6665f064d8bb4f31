// The argument vector of the program.
#pragma once

// Splits the command-line text at single spaces into an argument vector whose
// entry 0 is the program's own path; stores the entry count in *argc. A text
// that begins with spaces yields an empty first word. Null (argc 0) when
// memory cannot be had. The vector and its text stay until FreeCommandLine.
char** ParseCommandLine(int* argc, const char* text);

// Frees what the last ParseCommandLine made (the vector and its text copy).
void FreeCommandLine(char** argv);
