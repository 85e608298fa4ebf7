#pragma once
// The status frame of the newer modules (Nuv, GJA2, GJF2): five 10-bit
// diagnostic values back to back from bit 3 of byte 0 on (byte 0 bits 7-4 are
// 0), in 7 bytes. The values come from the module's diagnostic settings in
// integer arithmetic.

#include <array>
#include <cstdint>

namespace vexa::sim {

// +BAT in V as counts: (V x 1023 div 1012) x 100 div 5000.
int32_t StatusSupplyCounts(int32_t volts);
// A voltage in mV as counts: (mV x 1023 div 2) div 5000.
int32_t StatusVoltageCounts(int32_t millivolts);
// The temperature in degrees Celsius as counts of the GJA2 and GJF2:
// (T x 12127 div 1600 + 1159) x 1023 div 5000.
int32_t StatusTemperatureCounts(int32_t celsius);

// Writes bytes 0-6: byte 0 = v0 shr 6, byte 1 = (v0 shl 2) + (v1 shr 8),
// byte 2 = v1, byte 3 = v2 shr 2, byte 4 = (v2 shl 6) + (v3 shr 4),
// byte 5 = (v3 shl 4) + (v4 shr 6), byte 6 = v4 shl 2 (each modulo 256).
void PackStatusStream(uint8_t* data, const std::array<int32_t, 5>& values);

} // namespace vexa::sim
