#pragma once
// The chat with the operator at an HVQ master's display: two rows, up to three
// button captions and a time-out go out; the history lists every exchange of
// the dialog's life with the time, the rows and what came back, counting down
// the seconds while the display waits for a key.

#include "link/ChatExchange.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace vexa {

class TComInterface;
class TVX;

class TChatDlg : public QDialog {
    Q_OBJECT
public:
    TChatDlg(TComInterface& link, bool hintsShown, QWidget* parent = nullptr);

    QLineEdit* edRow1 = nullptr;
    QLineEdit* edRow2 = nullptr;
    QLineEdit* edTimeout = nullptr;
    QLineEdit* edBtn1 = nullptr;
    QLineEdit* edBtn2 = nullptr;
    QLineEdit* edBtn3 = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnClose = nullptr;
    QScrollArea* ScrollBox = nullptr;
    TVX* VX1 = nullptr;
    QTimer* Timer = nullptr;

    // The number of exchanges in the history.
    int Exchanges() const { return exchanges_; }
    // The reply line of the latest exchange ("" before the first).
    QString LastReplyLine() const;

    void btnSendClick();

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    // False when the time-out is refused; T gets the valid value.
    bool CheckTimeout(uint16_t& timeout);
    void edTimeoutExit();
    void TimerTimer();
    void WMOnlineChanged();
    void ShowFaceHint();
    void AddHistoryBlock(const TChatMessage& message);
    void SetReplyLine(const QString& text);

    TComInterface& link_;
    bool hintsShown_;
    int exchanges_ = 0;
    int secondsLeft_ = 0;
    QWidget* history_ = nullptr;
    QVBoxLayout* historyLayout_ = nullptr;
    QLabel* replyLine_ = nullptr;
};

} // namespace vexa
