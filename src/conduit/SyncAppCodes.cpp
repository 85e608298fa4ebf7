/*
 * Sets up the application codes for one sync in the constructor and takes them down in the
 * destructor. The constructor applies the tool's scramble-key settings, loads the known codes and
 * builds the shared code table from them. It installs the code dialog only when the application
 * shows windows. The destructor empties the shared list and table and puts back the scramble key
 * saved in previousScrambleKey_.
 */
#include "conduit/SyncAppCodes.h"

#include "conduit/QtApplicationForCall.h"
#include "link/AppCodeSettings.h"
#include "link/ScrambleKeySettings.h"
#include "linkui/EnterAppCodeDlg.h"
#include "model/AppCodeEntry.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/Exceptions.h"
#include "platform/handheld/HotSyncLog.h"

#include <string>

namespace vexa {

namespace {

void ForgetCodes()
{
    KnownAppCodes.Clear();
    AppCodeTable = TAppCodeTable();
}

} // namespace

TSyncAppCodes::TSyncAppCodes(QSettings& toolSettings) : previousScrambleKey_(OldCodeScrambleKey)
{
    ApplyScrambleKeySettings(toolSettings);
    // Emptying the shared list and table before loading keeps codes left in them from mixing with
    // the ones loaded now.
    ForgetCodes();
    try {
        if (const std::string notice = LoadKnownAppCodes(); !notice.empty()) {
            // The log holds one line per entry: the notice's paragraphs are joined.
            std::string line = "  -";
            // A line feed becomes one space unless the line already ends in a space: the notice
            // "a\nb" gives "  -a b".
            for (const char c : notice) {
                if (c != '\n')
                    line += c;
                else if (line.back() != ' ')
                    line += ' ';
            }
            LogAddEntry(line + " ", slWarning, false);
        }
    } catch (const EVEXAExcept& failure) {
        LogAddEntry("  -" + failure.Message() + " ", slWarning, false);
    }
    // The table is filled even after a failed load, from whatever KnownAppCodes then holds.
    AppCodeTable.FillFromCodes(KnownAppCodes, MakeCodeTransform);
    if (ApplicationShowsWindows()) {
        dialog_ = std::make_unique<TEnterAppCodeDlg>();
        dialog_->setObjectName(QStringLiteral("EnterAppCodeDlg"));
        InstallAppCodeEntry(dialog_.get());
    }
}

TSyncAppCodes::~TSyncAppCodes()
{
    // Uninstalls only while this dialog is still the current entry, so an entry installed
    // elsewhere since then stays.
    if (dialog_ && &CurrentAppCodeEntry() == dialog_.get())
        InstallAppCodeEntry(nullptr);
    ForgetCodes();
    OldCodeScrambleKey = previousScrambleKey_;
}

} // namespace vexa
