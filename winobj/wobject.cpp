/*
 * Returns one fixed literal whatever the status, so callers must not free it.
 */
#include "winobj/wobject.h"

const char* WObject::GetErrorString() const { return "This object has no error string server."; }
