/*
 * Copies a decoded channel-value message into the application. Each record's raw value, scaled
 * value and status go onto its channel when that channel is found and selected, and the editor's
 * live value is refreshed when the record is the editor's channel. The object-value lists are then
 * given to the main window's current channel. Any mismatch sets Rerequest in the returned result,
 * and the caller decides to rebuild the request.
 */
#include "tool/measuring/MeasValuesApply.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelEditorInterface.h"
#include "model/ObjectList.h"
#include "tool/measuring/MeasureMessages.h"

#include <string>

namespace vexa {

namespace {

// The object-value part; false when the request must be built anew.
bool ApplyObjectValues(const TIDPMsg& msg, const TMeasValues& values, TChannel* current,
                       TChannelEditorInterface& editor)
{
    const bool wanted = editor.ShowsLiveObjectValues();
    // A zero flag means no object values were sent, which is consistent only if the editor did not
    // ask for them.
    if (values.ObjectFlag == 0)
        return !wanted;
    if (!wanted)
        return false;
    // The wire state is 1-based (the request writes StateIndex + 1), so a wire 3 becomes index 2
    // and a wire 0 becomes -1. The lists for -1 are skipped, not read.
    const int state = int(values.ObjectState) - 1;
    if (state >= ChannelStateCount)
        return false;
    if (editor.FunctionPageName() == SSCFunctionPageName && state != editor.CurrentStateIndex())
        return false;
    // The editor is still refreshed for that state, but values meant for another channel, or a
    // missing current channel, force a new request.
    if (!current || values.ObjectChannelId != current->GetId()) {
        editor.ShowObjectValues(state);
        return false;
    }
    bool consistent = true;
    uint16_t pos = values.ListsPos;
    // The lists share one read position in wire order. The first list that does not fit stops the
    // walk, and the later lists are left untouched.
    for (uint8_t listType : ObjectValueListTypes(current->Kind)) {
        const bool read = state < 0 ? SkipObjectValueList(msg, pos)
                                    : ReadObjectValueList(current->List(state, listType), listType, msg, pos);
        if (!read) {
            consistent = false;
            break;
        }
    }
    editor.ShowObjectValues(state);
    return consistent;
}

} // namespace

TMeasApplyResult ApplyMeasValues(const TIDPMsg& msg, TApplInfo& appl, TChannel* currentChannel,
                                 TChannelEditorInterface& editor, uint16_t sampleInterval)
{
    TMeasApplyResult result;
    const TMeasValues values = DecodeMeasValues(msg);
    result.TimeMs = MeasureTimeMs(values.TimeStamp, sampleInterval);
    // A count that differs from the measured set, or data that ends early, makes the request stale
    // even when the records themselves apply.
    if (values.Count != appl.MeasuredChannels().size() || !values.Complete)
        result.Rerequest = true;
    result.Applied.reserve(values.Records.size());
    const bool editorShown = editor.Visible();
    for (const TMeasRecord& record : values.Records) {
        TChannel* channel = appl.FindChannel(record.Id);
        // Unknown or unselected channels are left out of Applied, and the request is rebuilt.
        if (!channel || !channel->Selected) {
            result.Rerequest = true;
            continue;
        }
        channel->MeasuredInt = record.Raw;
        channel->MeasuredValue = record.Value;
        channel->MeasuredStatus = record.Status;
        if (editorShown && editor.CurrentChannelId() == record.Id)
            editor.ShowLiveValue();
        result.Applied.push_back(channel);
    }
    if (values.Complete && !ApplyObjectValues(msg, values, currentChannel, editor))
        result.Rerequest = true;
    return result;
}

} // namespace vexa
