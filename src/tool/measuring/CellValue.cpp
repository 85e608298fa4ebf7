/*
 * Writes a measured channel's value text, status square and status text into its cell.
 * MeasuredStatus is taken as a byte code for both the status class and the hint text.
 */
#include "tool/measuring/CellValue.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "model/Channel.h"
#include "model/StatusTexts.h"
#include "tool/controls/ChannelControl.h"
#include "tool/controls/ChannelStatus.h"

namespace vexa {

void ShowMeasuredValue(TChannelControl& cell, const TChannel& channel)
{
    const auto status = static_cast<uint8_t>(channel.MeasuredStatus);
    cell.SetValue(QString::fromStdString(channel.GetValueText(LocaleDecimalSeparator())));
    cell.SetStatus(ChannelStatusFromCode(status));
    cell.SetHintValue(QString::fromStdString(StatusCodeText(status)));
}

} // namespace vexa
