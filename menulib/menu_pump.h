// The message pump of every drawing loop between matches: look at the queue
// without removing; while messages wait, fetch, translate and dispatch up to
// five between looks; return only with an empty queue. The mouse and
// keyboard hooks run inside it.
#pragma once

// true once the queue is empty; false when the quit message was fetched
// (the caller ends its loop at once).
bool PumpMenuMessages();
