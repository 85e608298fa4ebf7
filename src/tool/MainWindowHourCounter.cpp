// The change of an hour counter's value in the master: the channel editor's
// "Change value..." runs it for its channel. The current value is read inside
// the progress dialog; then THCNTValueDlg takes and sends the new one.

#include "tool/MainWindow.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/WaitCursor.h"
#include "link/ComInterface.h"
#include "link/HourCounter.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/LongOperationDlg.h"
#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"
#include "tool/ToolProperties.h"
#include "tool/hourcounter/HCNTValueDlg.h"

#include <QApplication>
#include <QLineEdit>

namespace vexa {

bool TMainWindow::ChangeHourCounterValue(int32_t channelId)
{
    if (!link_ || !commProgressDlg_)
        return false;
    StopMeasuring();
    THCNTValueDlg dialog(*link_, *applInfo_, ToolProperties.vxHints,
                         [this](const std::string& text) { ShowLinkStatus(QString::fromStdString(text)); }, this);
    TLongOperation operation;
    operation.Caption = "Sending...";
    operation.Sending = true;
    operation.Transfer = [this, channelId, &dialog](TCommProgress& progress) {
        WMReadHourCounter(channelId, dialog, progress);
    };
    if (RunLongOperation(*commProgressDlg_, operation) != mrOk)
        return false;
    dialog.ChannelId = channelId;
    return dialog.exec() == QDialog::Accepted;
}

void TMainWindow::WMReadHourCounter(int32_t channelId, THCNTValueDlg& dialog, TCommProgress& progress)
{
    TWaitCursor wait;
    dialog.edValue->setText(
        QString::fromStdString(HourCounterText(ReadHourCounter(*link_, *applInfo_, channelId, progress), LocaleDecimalSeparator())));
}

} // namespace vexa
