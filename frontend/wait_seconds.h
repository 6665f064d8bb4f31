// Waiting while window messages are handled (the start-up wait).
#pragma once

// Waits the seconds out on TimerMs, looking at the clock only while the
// queue is empty and handling up to five messages between two looks at the
// queue; returns at once when the quit message is fetched.
void WaitSeconds(int seconds);
