#pragma once
// The dialog that asks for an application code. One instance serves the whole
// run, so the wait after wrong codes keeps growing over cancelled dialogs and
// successive requests until a correct code is typed.
//
// A wrong code does not block the program: the dialog refuses input (the edit
// and OK are disabled, the busy cursor is shown) until the wait has run out,
// then says so and offers the edit again. Cancel stays available throughout.
//
// The program installs its one instance as the model's code entry
// (InstallAppCodeEntry), so file readers and the link ask through it.

#include "link/AppCodeCheck.h"
#include "model/AppCodeEntry.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vexa {
class TVX;
}

namespace vexa {

inline constexpr const char* WrongAppCodeText = "Application code is not correct. Please try again.";
inline constexpr const char* AppCodeHintText =
    "This application is protected by an application code.\rPlease enter correct application code to proceed.";

class TEnterAppCodeDlg : public QDialog, public AppCodeEntry {
    Q_OBJECT
public:
    // makeTransform turns a typed code into its transform; delay times the waits
    // after wrong codes (the steady clock unless a test passes its own).
    explicit TEnterAppCodeDlg(QWidget* parent = nullptr, TMakeCodeTransform makeTransform = MakeCodeTransform,
                              TWrongCodeDelay delay = TWrongCodeDelay());
    ~TEnterAppCodeDlg() override;

    // AppCodeEntry: each returns mrOk or mrCancel.
    int ExecuteForCode(const std::string& code) override;
    int ExecuteForTransform(const TAppCodeTransform& transform) override;
    int ExecuteAndGetTransform(TAppCodeTransform& transform, size_t maxLength) override;

    // True while a wait after a wrong code runs (input is refused).
    bool Waiting() const;
    const TAppCodeCheck& Check() const { return check_; }
    // Whether the face shows its hint (the program's "VXHints" setting).
    void SetHintsShown(bool shown) { hintsShown_ = shown; }

    QLabel* lblAppCode = nullptr;
    QLineEdit* edAppCode = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    TVX* VX1 = nullptr;
    QTimer* DelayTimer = nullptr;

public slots:
    void btnOkClick();
    // The wait after a wrong code is over (or, on another clock, may be).
    void DelayTimerTimer();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartWait();
    void EndWait();
    void SetInputEnabled(bool enabled);

    TAppCodeCheck check_;
    bool busy_ = false;
    bool hintsShown_ = true;
};

} // namespace vexa
