/*
 * Turns diagnostic settings into 10-bit counts using truncating integer division, and packs five
 * counts back to back into seven status bytes.
 */
#include "simulator/engine/StatusStream.h"

namespace vexa::sim {

int32_t StatusSupplyCounts(int32_t volts) { return (volts * 1023 / 1012) * 100 / 5000; }

int32_t StatusVoltageCounts(int32_t millivolts)
{
    // The product is taken in 64 bits so large millivolt values do not overflow. For example, 5000
    // mV gives 5115000 / 2 / 5000 = 511.
    return static_cast<int32_t>(static_cast<int64_t>(millivolts) * 1023 / 2 / 5000);
}

int32_t StatusTemperatureCounts(int32_t celsius) { return (celsius * 12127 / 1600 + 1159) * 1023 / 5000; }

void PackStatusStream(uint8_t* data, const std::array<int32_t, 5>& v)
{
    data[0] = static_cast<uint8_t>(v[0] >> 6);
    data[1] = static_cast<uint8_t>((v[0] << 2) + (v[1] >> 8));
    data[2] = static_cast<uint8_t>(v[1]);
    data[3] = static_cast<uint8_t>(v[2] >> 2);
    data[4] = static_cast<uint8_t>((v[2] << 6) + (v[3] >> 4));
    data[5] = static_cast<uint8_t>((v[3] << 4) + (v[4] >> 6));
    data[6] = static_cast<uint8_t>(v[4] << 2);
}

} // namespace vexa::sim
