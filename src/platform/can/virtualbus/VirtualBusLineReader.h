#pragma once
// TVirtualBusLineReader: splits what one node writes to the virtual bus's host
// into its lines. Whatever the node writes, the reader holds at most
// MaxVirtualBusLineLength bytes of a line not yet ended: a longer line is
// reported once, as soon as it passes the limit, and the rest of it up to its
// "\n" is skipped.

#include "platform/can/virtualbus/VirtualBusLine.h"

#include <string>
#include <string_view>

namespace vexa {

class TVirtualBusLineReader {
public:
    enum class TEnd {
        Newline,       // a line ended by "\n" (the text without it)
        Overlong,      // a line longer than the limit (its first bytes)
        Unterminated,  // the connection ended within a line (what came of it)
    };

    TVirtualBusLineReader() { partial_.reserve(MaxVirtualBusLineLength); }

    // Calls onLine(text, end) for every line that `bytes` ends or makes too
    // long; the text is valid during the call only.
    template <typename OnLine>
    void Feed(std::string_view bytes, OnLine&& onLine)
    {
        while (!bytes.empty()) {
            const size_t newline = bytes.find('\n');
            const bool ended = newline != std::string_view::npos;
            const std::string_view piece = bytes.substr(0, ended ? newline : bytes.size());
            bytes.remove_prefix(ended ? newline + 1 : bytes.size());
            if (skipping_) {
                skipping_ = !ended;
                continue;
            }
            if (partial_.size() + piece.size() > MaxVirtualBusLineLength) {
                partial_.append(piece.substr(0, MaxVirtualBusLineLength - partial_.size()));
                onLine(std::string_view(partial_), TEnd::Overlong);
                partial_.clear();
                skipping_ = !ended;
            } else if (!ended) {
                partial_.append(piece);
            } else if (partial_.empty()) {
                onLine(piece, TEnd::Newline);
            } else {
                partial_.append(piece);
                onLine(std::string_view(partial_), TEnd::Newline);
                partial_.clear();
            }
        }
    }

    // The node's connection ended: a line begun and not ended is reported as
    // Unterminated. The reader is then as new.
    template <typename OnLine>
    void Finish(OnLine&& onLine)
    {
        if (!partial_.empty())
            onLine(std::string_view(partial_), TEnd::Unterminated);
        partial_.clear();
        skipping_ = false;
    }

    // The bytes held of a line not yet ended (never more than the limit).
    size_t Held() const { return partial_.size(); }

private:
    std::string partial_;
    bool skipping_ = false;
};

} // namespace vexa
