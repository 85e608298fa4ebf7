#pragma once
// The rules of the simulator's side of the link to the development tool that
// need no window: what a file notice says, and which channel "Update
// VEXAdevelop" asks the tool to show.

#include "model/Identities.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vexa::sim {

// The first part of a notice that carries the tool's failure instead of a file.
inline constexpr const char* NoticeErrorFile = "*ERROR*";

struct TFileNoticeParts {
    QString File;     // the file to load, or "*ERROR*"
    QString Document; // the tool's document name, or the failure's text
    bool IsError() const { return File == QLatin1String(NoticeErrorFile); }
};

// The notice split at its first vertical bar (UTF-8 text); none without a bar.
std::optional<TFileNoticeParts> ParseFileNotice(const QByteArray& text);

// The channel of the focused control's tag: -1 for no tag (0). A COUT, DOUT or
// ALRM control carries its pair's first channel: when the application lacks
// that one, the pair's second (the next index) is meant.
TChannelId FocusedChannelOfTag(TChannelId tag, const std::function<bool(TChannelId)>& holdsChannel);

} // namespace vexa::sim
