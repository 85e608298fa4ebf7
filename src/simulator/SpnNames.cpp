/*
 * Parses a tab-separated SPN list into a map, builds the shipped list once from a Qt resource, and
 * answers names. Source-address SPNs are computed rather than looked up.
 */
#include "simulator/SpnNames.h"

#include <QFile>

#include <charconv>

namespace vexa::sim {

TSpnNames::TSpnNames(std::string_view text)
{
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Splits off one line; the last line needs no trailing newline. The carriage return is
        // then stripped for CRLF text.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t tab = line.find('\t');
        // A line needs a tab and at least one character after it, so "12\t" is skipped.
        if (tab == std::string_view::npos || tab + 1 >= line.size())
            continue;
        unsigned spn = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + tab, spn);
        // The whole field before the tab must be the number: "12a\tX" is skipped, as is 3000. A
        // later line with the same SPN replaces the earlier name.
        if (error != std::errc() || rest != line.data() + tab || spn > LastSourceAddressSpn)
            continue;
        names_[spn] = std::string(line.substr(tab + 1));
    }
}

const TSpnNames& TSpnNames::Shipped()
{
    // Loaded on the first call only. An unreadable resource gives an empty list, not a failure.
    static const TSpnNames names = [] {
        QFile file(QStringLiteral(":/simulator/SpnNames.tsv"));
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return TSpnNames(std::string_view(text.constData(), size_t(text.size())));
    }();
    return names;
}

std::string TSpnNames::GetSpnName(unsigned spn) const
{
    // Checked before the map: SPN 2005 gives "Source address #5" even if the list names it.
    if (spn >= FirstSourceAddressSpn && spn <= LastSourceAddressSpn)
        return "Source address #" + std::to_string(spn - FirstSourceAddressSpn);
    const auto found = names_.find(spn);
    return found == names_.end() ? UnassignedSpnName : found->second;
}

} // namespace vexa::sim
