// One running copy per program file and user: a listening abstract Unix socket
// whose name the program builds (from its path) and the user id complete.
// Binding the name is the atomic test; a second copy connects and sends
// "raise". The owner polls the socket in every message pump (no thread) and
// answers "raise" by restoring and raising its shown windows.
#pragma once
#include <string>

namespace host {

class InstanceSocket;

enum class InstanceClaim {
  kOwner,     // bound: this process is the first; *out holds the socket
  kTaken,     // another process of this user holds the name
  kNoSocket,  // sockets unavailable (or the name is held by another user):
              // counts as no other instance, nothing is held
};

// Tries to take the name for this process (user id appended).
InstanceClaim ClaimInstance(const std::string& name, InstanceSocket** out);

// Asks the holder of the name to raise its windows; false when it could not
// be reached. Never blocks.
bool SignalInstance(const std::string& name);

// Closes the socket (null is ignored); the name is free again at once.
void ReleaseInstance(InstanceSocket* socket);

// Number of "raise" requests this process has answered.
int InstanceRaiseCount();

// The socket name used for a program name: name and user id, shortened by a
// hash where the address would not hold it. Without the leading NUL.
std::string InstanceSocketName(const std::string& name);

}  // namespace host
