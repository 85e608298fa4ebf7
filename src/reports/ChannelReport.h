#pragma once
// The lines of one channel in the text report.

namespace vexa {

class TChannel;
class TTextReport;

// An empty line, the rule, the channel's type, number, module, pin (for a
// channel with one) and names, then the lines of its kind with its object lists.
// The channel is not changed.
void WriteReport(const TChannel& channel, TTextReport& report);

} // namespace vexa
