/*
 * Converts a channel to and from cmdChannel: the id at offset 0, then the header and the kind
 * fields through the shared channel_layouts routines. The writer and the reader therefore follow
 * identical layouts. The reader is gated by the connected protocol version. After reading, VIN and
 * FIN ranges that would divide by zero are replaced with defaults, and the user is told each time.
 */
#include "model/ChannelMsg.h"

#include "model/Channel.h"
#include "model/ChannelMsgLayouts.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/UserInteraction.h"
#include "model/Version.h"

namespace vexa {

namespace {

// Index of the OK button among the message box's buttons.
constexpr int OkButtonIndex = 2;

// Received ranges that would divide by zero on the master are reset.
void ResetInvalidRanges(TChannel& channel)
{
    if (channel.Kind == ctVIN) {
        // Each reset shows its own box, so a VIN with both ranges equal produces two messages.
        if (channel.Min == channel.Max) {
            ShowInvalidPropertiesBox(channel);
            channel.Min = 0;
            channel.Max = 5000;
        }
        if (channel.ScaledMin == channel.ScaledMax) {
            ShowInvalidPropertiesBox(channel);
            channel.ScaledMin = 0;
            channel.ScaledMax = 25600;
        }
    } else if (channel.Kind == ctFIN) {
        // Frequency inputs check only the maxima, since their ranges start at zero.
        if (channel.Max == 0) {
            ShowInvalidPropertiesBox(channel);
            channel.Max = 1000;
        }
        if (channel.ScaledMax == 0) {
            ShowInvalidPropertiesBox(channel);
            channel.ScaledMax = 256000;
        }
    }
}

} // namespace

TIDPMsg CreateChannelMsg(const TChannel& channel)
{
    TIDPMsg msg(cmdChannel);
    msg.SetLongInt(0, channel.GetId());
    TChannelMsgWriter writer(channel, msg);
    channel_layouts::Header(writer, channel);
    channel_layouts::KindFields(writer, channel);
    return msg;
}

void ReadChannelMsg(TChannel& channel, const TIDPMsg& msg)
{
    TChannelMsgReader reader(channel, msg, ConnectedIdpVersion.GetNumber());
    channel_layouts::Header(reader, channel);
    channel_layouts::KindFields(reader, channel);
    // The reset runs after all fields are read, so it overrides the received values.
    ResetInvalidRanges(channel);
}

void CheckChannelMsgId(const TChannel& channel, const TIDPMsg& msg)
{
    // The id is compared as a signed 32-bit value at offset 0, matching what CreateChannelMsg
    // writes.
    const int32_t id = msg.GetLongInt(0);
    if (id != channel.GetId())
        throw ECommError("Invalid channel id " + std::to_string(id) + " for channel \"" +
                         channel.GetLocationText() + "\".");
}

void ShowInvalidPropertiesBox(const TChannel& channel)
{
    CurrentUserInteraction().ShowMessageBox(
        "Channel \"" + channel.GetDisplayName() +
            "\" has invalid properties. The properties will be reset to default values. Please check the properties.",
        mkInformation, mbOK, 0, OkButtonIndex);
}

} // namespace vexa
