#pragma once
// THCNTValueDlg: the new value of an hour counter in the master. Opened with
// the current value already read; "Send" checks the entry (0 to 32000.00
// hours), reads the value once more and sends the new one. Success says so and
// closes the dialog; a failure is shown and the dialog stays open.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TApplInfo;
class TChannel;
class TComInterface;
class TVX;

class THCNTValueDlg : public QDialog {
    Q_OBJECT

public:
    // Status lines go to linkStatus; the face shows its hint when hintsShown.
    THCNTValueDlg(TComInterface& link, const TApplInfo& appl, bool hintsShown,
                  std::function<void(const std::string&)> linkStatus, QWidget* parent = nullptr);

    // The hour counter; -1 none (the dialog then closes when shown).
    int32_t ChannelId = -1;

    QLabel* lblValue = nullptr;
    QLineEdit* edValue = nullptr;
    QLabel* lblUnit = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnClose = nullptr;
    TVX* VX1 = nullptr;

    void btnSendClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TComInterface& link_;
    const TApplInfo& appl_;
    bool hintsShown_;
    std::function<void(const std::string&)> linkStatus_;
    TChannel* channel_ = nullptr;
};

} // namespace vexa
