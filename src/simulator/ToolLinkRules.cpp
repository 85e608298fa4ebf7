/*
 * Splits a file notice from the tool into its file and document parts, and picks which channel a
 * focused control's tag stands for.
 */
#include "simulator/ToolLinkRules.h"

#include "model/ChannelKinds.h"

namespace vexa::sim {

std::optional<TFileNoticeParts> ParseFileNotice(const QByteArray& text)
{
    const qsizetype bar = text.indexOf('|');
    if (bar < 0)
        return std::nullopt;
    // Only the first bar splits: "a|b|c" gives file "a" and document "b|c".
    return TFileNoticeParts{QString::fromUtf8(text.left(bar)), QString::fromUtf8(text.mid(bar + 1))};
}

TChannelId FocusedChannelOfTag(TChannelId tag, const std::function<bool(TChannelId)>& holdsChannel)
{
    if (tag == 0)
        return NoChannelId;
    switch (ChannelIdKind(tag)) {
    case ctCOUT:
    case ctDOUT:
    case ctALRM:
        // For example, a DOUT tag 40 that the application lacks gives 41; if the application holds
        // 40, the tag stays 40.
        if (!holdsChannel(tag))
            return tag + 1;
        break;
    default:
        break;
    }
    return tag;
}

} // namespace vexa::sim
