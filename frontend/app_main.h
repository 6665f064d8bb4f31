// The application main: start-up, the screen state machine, shut-down.
#pragma once

class SystemInfo;

// Builds everything that lives for the whole run, runs the state machine and
// takes it all down again. 0 on every path; a menu font that cannot be
// loaded ends the process with code 1 instead.
int AppMain(SystemInfo* info);
