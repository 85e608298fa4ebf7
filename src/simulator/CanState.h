#pragma once
// The CAN states of the simulator's window, as its light shows them: running,
// a simulated module timed out, stopped or failed, and the connection lost
// under the running interface (it is opened again by itself).

namespace vexa::sim {

enum TCanState { CanRunning = 0, CanTimedOut = 1, CanStopped = 2, CanLost = 3 };

} // namespace vexa::sim
