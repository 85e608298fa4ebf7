#pragma once
// The display control: mirrors the HVQ master's display on the PC while
// running, presses the display's keys remotely (by click or keyboard: Esc, Page
// Up, Page Down, F1 to F3, F4 starts and stops) and saves or copies the
// picture, black on white.

#include "link/ScreenDumpSession.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QPushButton;

namespace vexa {

class TComInterface;
class TDisplayKeyWidget;
class TDisplayUnitView;

class TScreenDumpDlg : public QDialog {
    Q_OBJECT
public:
    // mainWindow places the dialog (centred on it); filePath is where saving starts.
    TScreenDumpDlg(TComInterface& link, QWidget* mainWindow, const QString& filePath,
                   const TScreenDumpSession::TTimerFactory& makeTimer = MakeEventLoopTimer);
    ~TScreenDumpDlg() override;

    TDisplayUnitView* imON = nullptr;
    TDisplayKeyWidget* imF1 = nullptr;
    TDisplayKeyWidget* imF2 = nullptr;
    TDisplayKeyWidget* imF3 = nullptr;
    TDisplayKeyWidget* imF1Screen = nullptr;
    TDisplayKeyWidget* imF2Screen = nullptr;
    TDisplayKeyWidget* imF3Screen = nullptr;
    TDisplayKeyWidget* imESC = nullptr;
    TDisplayKeyWidget* imUP = nullptr;
    TDisplayKeyWidget* imDN = nullptr;
    TDisplayKeyWidget* imStartStop = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnClose = nullptr;

    // Asks for the bitmap's name ("" when the user cancels); tests replace it.
    std::function<QString()> ChooseSaveFile;

    bool Running() const { return session_.Running(); }
    // The key that goes out after the next picture (dspNone: none).
    TDisplayKey PendingKey() const { return session_.PendingKey(); }
    // The display enlarged, black on white.
    const QImage& Screen() const { return imScreen_; }

    void StartScreen();
    void StopScreen();
    void btnSaveClick();
    void btnCopyClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void FormShow();
    void UpdateControls();
    void DrawScreen(const TDisplayPicture* picture);
    void RunningChanged(bool running);
    void PressKey(TDisplayKey key);
    void imESCClick();
    void imStartStopClick();
    // True when the key was one of the display's (and is used up).
    bool FormKeyDown(QKeyEvent* event);

    TComInterface& link_;
    QWidget* mainWindow_;
    QString filePath_;
    TScreenDumpSession session_;
    QImage imScreen_;
};

} // namespace vexa
