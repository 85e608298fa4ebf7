#pragma once
// The names of J1939 suspect parameter numbers (SPNs) that the engine
// diagnostics window lists: the named SPNs of the list shipped with the
// simulator (lines of "number TAB name"), and the source addresses, SPNs
// 2000-2255 ("Source address #" and SPN - 2000). Every other SPN is
// "Unassigned".

#include <map>
#include <string>
#include <string_view>

namespace vexa::sim {

inline constexpr const char* UnassignedSpnName = "Unassigned";
inline constexpr unsigned FirstSourceAddressSpn = 2000;
inline constexpr unsigned LastSourceAddressSpn = 2255;

class TSpnNames {
public:
    // Lines of "number TAB name"; empty lines, lines without a tab or a
    // number and SPNs beyond the source addresses are left out.
    explicit TSpnNames(std::string_view text);
    // The list shipped with the simulator.
    static const TSpnNames& Shipped();

    std::string GetSpnName(unsigned spn) const;
    size_t Count() const { return names_.size(); }

private:
    std::map<unsigned, std::string> names_;
};

} // namespace vexa::sim
