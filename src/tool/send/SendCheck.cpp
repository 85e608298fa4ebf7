/*
 * Runs the application's own check and turns its outcome into what the send dialog shows: the info
 * text, the error, warning and statistic trees, and whether Send may be pressed.
 */
#include "tool/send/SendCheck.h"

#include "model/ApplInfo.h"
#include "tool/send/MasterTextWarnings.h"

#include <exception>
#include <utility>

namespace vexa {

TSendCheck RunSendCheck(TApplInfo& appl, bool online)
{
    TSendCheck result;
    // A check that throws gives Checked false and HasErrors true, with the exception's text under
    // the internal-error line; no trees are built.
    try {
        appl.CheckApplication();
    } catch (const std::exception& failure) {
        result.HasErrors = true;
        result.Info = std::string(InternalErrorText) + "\n" + failure.what();
        return result;
    }
    result.Checked = true;
    result.Info = MasterStoppedText;

    TCheckTrees trees = BuildCheckTrees(appl, {GjaCycleTimeText, false});
    result.HasErrors = trees.HasErrors;
    if (result.HasErrors)
        result.Info = ContainsErrorsText;
    else
        result.SendEnabled = online;
    result.Errors = std::move(trees.Errors);
    result.Warnings = std::move(trees.Warnings);
    // Texts the master would receive changed are warned of beside the check's own warnings.
    if (std::optional<TCheckNode> texts = MasterTextWarningNode(appl)) {
        // The lone no-warnings placeholder is removed before the text node is added, so the list
        // never claims there are none next to a warning.
        if (result.Warnings.size() == 1 && result.Warnings.front().Text == NoWarningsText)
            result.Warnings.clear();
        result.Warnings.push_back(std::move(*texts));
    }
    result.Statistics = std::move(trees.Statistics);
    return result;
}

} // namespace vexa
