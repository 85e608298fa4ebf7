#pragma once
// "Comm info": the link trace panel. A small borderless panel that slides up out
// of the main window's status bar and shows the state of the line (five lights:
// DSR, break, error, transmit, receive), the baud rate, the time elapsed, the
// frames received, their rate and the retransmissions. Counting is started,
// paused, stopped and reset by its buttons or, with "&Automatic control"
// checked, by the transfers.
//
// It follows the link's signals: frames received (counted, and a frame while
// waiting starts counting anew), retries and rate changes; and its port's:
// bytes written, line errors, breaks and the DSR line. The lights are watched
// only while the panel is shown.

#include "link/CommInfoCounter.h"

#include <QWidget>

#include <chrono>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QVariantAnimation;

namespace vexa {

class TComInterface;
class TStatusLight;

class TCommInfoDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 181;
    static constexpr int PanelHeight = 252;
    // The receive and transmit lights go out this long after the last frame or
    // write (2 ticks of 1/18 s).
    static constexpr int ReceiveLightMs = 2 * 1000 / 18;
    // The error and break lights stay lit this long.
    static constexpr int ErrorLightMs = 1000;

    using TClock = std::function<TCommInfoCounter::TTimePoint()>;

    // The steady clock unless a test passes its own.
    explicit TCommInfoDlg(QWidget* parent = nullptr, TClock clock = {});

    // The link whose counters and line the panel shows (nullptr: none).
    void SetLink(TComInterface* link);
    // Whether the link's received frames reach the panel (a frame restarts a
    // waiting count and lights the receive light). On unless turned off; the
    // main window has them reach it only once it has slid the panel in.
    void SetFramesFollowed(bool followed);
    bool FramesFollowed() const { return framesFollowed_; }

    void Start();
    void Stop();
    void Wait();
    void Reset();
    void AutoStop();
    void AutoWait();
    void AutoReset();
    // Slides the panel up out of the status bar of the window with the given
    // frame (just above its right end); a shown panel is only moved there.
    void SlideIn(const QRect& mainWindow);
    void SlideOut();
    void ShowBaudRate();

    bool Shown() const { return shown_; }
    bool Monitoring() const { return monitoring_; }
    bool Sliding() const;
    const TCommInfoCounter& Counter() const { return counter_; }

    TStatusLight* lightDSR = nullptr;
    TStatusLight* lightBR = nullptr;
    TStatusLight* lightER = nullptr;
    TStatusLight* lightTX = nullptr;
    TStatusLight* lightRX = nullptr;
    QLabel* BaudRatePnl = nullptr;
    QLabel* TimePnl = nullptr;
    QLabel* PkgCnt = nullptr;
    QLabel* PkgRate = nullptr;
    QLabel* ErrCnt = nullptr;
    QCheckBox* cbAuto = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnWait = nullptr;
    QPushButton* btnReset = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void Timer1Timer();
    // The link's notices.
    void FrameCounted(uint32_t count);
    void RetryCountChanged(uint32_t count);
    void BaudRateChanged(int32_t rate);
    void BytesWritten(qint64 count);
    void LineError();
    void LineBreak();
    void DsrChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetHeight(int height);
    QTimer* MakeOffTimer(TStatusLight* light);
    void FlashLight(TStatusLight* light, QTimer* offTimer, int milliseconds);
    void ShowCounts(const QString& text);

    TClock clock_;
    TComInterface* link_ = nullptr;
    TCommInfoCounter counter_;
    QPoint dragOrigin_;
    bool dragging_ = false;
    bool framesFollowed_ = true;
    bool shown_ = false;
    bool monitoring_ = false;
    int bottom_ = 0;
    QVariantAnimation* slide_ = nullptr;
    QTimer* rxOff_ = nullptr;
    QTimer* txOff_ = nullptr;
    QTimer* erOff_ = nullptr;
    QTimer* brOff_ = nullptr;
};

} // namespace vexa
