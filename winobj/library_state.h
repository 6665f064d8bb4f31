// Between WObjectApp and the internal window: the single-instance socket
// that WObjectApp's test claimed passes to the internal window, which holds it.
#pragma once

namespace host {
class InstanceSocket;
}

// Keeps the claimed socket until CreateInternalWindow takes it (or
// RegisterWObjectClasses finds the library already set up and releases it).
void HandOverClaimedInstance(host::InstanceSocket* socket);
