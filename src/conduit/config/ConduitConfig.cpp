/*
 * Runs the conduit's configuration call: the record is checked, then a Qt application object is
 * made for the call's duration and the action window is filled from the record and the creator
 * values, shown modally and read back. The record is written only on OK; the creator values are
 * written whichever way the window closes.
 */
#include "conduit/config/ConduitConfig.h"

#include "conduit/ConduitIdentity.h"
#include "conduit/QtApplicationForCall.h"
#include "conduit/config/ConfigRecord.h"
#include "conduit/config/ConfigWin.h"
#include "conduit/config/FolderBrowser.h"
#include "platform/handheld/CreatorValues.h"

#include <QCheckBox>

#include <exception>
#include <iostream>

namespace vexa {

namespace {

void ShowConfigWindow(void* record)
{
    TConfigWindow window;
    window.ShowCurrentAction(record);
    uint32_t flags = CmGetCreatorValueDword(ConduitCreator, FormatFlagsValue, 1);
    // A stored 0 would select no desktop form at all, so the window starts from 1, the application
    // file alone.
    window.SetFormatFlags(flags == 0 ? 1 : flags);
    window.StBrowser->SetFolder(QString::fromStdString(StoredTargetDir()));

    if (window.exec() == QDialog::Accepted) {
        WriteConfigField(record, CfgChosenTypeOffset, window.GetSelectedAction());
        WriteConfigField(record, CfgChoiceKindOffset,
                         window.cbDefault->isChecked() ? CfgChoicePermanent : CfgChoiceNextSyncOnly);
    }
    // A folder change has already moved the folders' contents: Cancel keeps it too.
    CmSetCreatorValueDword(ConduitCreator, FormatFlagsValue, window.FormatFlags());
    const QString chosen = window.StBrowser->Folder();
    // An empty folder, never set and never chosen, leaves the stored target folder as it was.
    if (!chosen.isEmpty())
        CmSetCreatorValueString(ConduitCreator, TargetDirValue, chosen.toStdString());
}

} // namespace

int32_t RunConduitConfig(int32_t cfgType, void* record, uint32_t* size)
{
    const int32_t result = CheckConfigCall(cfgType, record, size);
    if (result != 0)
        return result;
    try {
        TQtApplicationForCall qt;
        ShowConfigWindow(record);
    } catch (const std::exception& e) {
        std::cerr << "VEXAconduit: " << e.what() << std::endl;
        return -1;
    }
    return 0;
}

} // namespace vexa
