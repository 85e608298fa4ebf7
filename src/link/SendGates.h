#pragma once
// The system-software gates of a send: an HVQ or WYK8 master whose system
// software is too old for what the application uses refuses it before anything
// is written. The master's system software is the identification reply's bytes
// 4 (major) and 5 (minor), counted as major x 100 + minor.

#include <cstdint>
#include <string>

namespace vexa {

class TApplInfo;
class TIDPMsg;

// The number of the master's system software in an identification reply.
int SystemSoftwareNumber(const TIDPMsg& identifyReply);

// The text of the first gate (in their fixed order) that the application does
// not pass on a master of masterType with that system software; empty when it
// passes them all. Masters other than HVQ and WYK8 pass always.
std::string SystemSoftwareGateText(const TApplInfo& appl, uint8_t masterType, int softwareNumber);

// Raises ESendError with the gate's text when a gate holds.
void CheckSystemSoftwareGates(const TApplInfo& appl, uint8_t masterType, int softwareNumber);

} // namespace vexa
