#pragma once
// Desktop stand-in for the phone's reachability check.

namespace engine {

// True when some network interface other than loopback is up, running and has an
// IPv4 or IPv6 address: the machine can at least try to reach the outside.
bool hasActiveExternalInterface();

}  // namespace engine
