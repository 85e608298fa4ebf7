/*
 * Reopens the save dialog until the user cancels, picks a name that does not exist, or agrees to
 * replace an existing file. A declined replacement shows the dialog again with the rejected name.
 */
#include "reports/PdfFileQuestion.h"

#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QFileInfo>

namespace vexa {

namespace {

// "No" is the default answer: nothing is replaced by a hasty Return.
constexpr int NoButtonIndex = 1;

} // namespace

std::string ReplaceFileQuestion(const QString& fileName)
{
    return "The file \"" + fileName.toStdString() + "\" already exists. Do you want to replace it?";
}

std::optional<QString> AskForPdfFile(const QString& suggested, const TChooseSaveFile& chooseFile)
{
    QString offered = suggested;
    while (true) {
        const std::optional<QString> chosen = chooseFile(offered);
        // An empty name is treated as a cancel.
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        if (!QFileInfo::exists(*chosen))
            return chosen;
        if (CurrentUserInteraction().ShowMessageBox(ReplaceFileQuestion(*chosen), mkConfirmation, mbYes | mbNo, 0,
                                                    NoButtonIndex) == mrYes)
            return chosen;
        // The dialog reopens on the declined name, so the user can edit it rather than retype it.
        offered = *chosen;
    }
}

} // namespace vexa
