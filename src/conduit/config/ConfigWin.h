#pragma once
// TConfigWindow: "Change HotSync Action", the conduit's configuration window:
// the sync action (for good or for the next sync only), the desktop forms of
// what comes back from the handheld, and the folder that holds the desktop
// folders.

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vexa {

class TFolderBrowser;
class TVX;

// The face hints, one of which the window shows.
inline constexpr int ConfigFaceHintCount = 6;
extern const char* const ConfigFaceHints[ConfigFaceHintCount];

// The application's hint pause while the window is about.
inline constexpr int ConfigHintPause = 6000;

class TConfigWindow : public QDialog {
public:
    // Sets the application's hint pause and gives the face one of the face
    // hints at random.
    explicit TConfigWindow(QWidget* parent = nullptr);

    // Shows the action of the configuration record: with choice kind 1 the
    // permanent type and "Se&t as default" checked, else the next sync's
    // type; the permanent type's radio button in bold.
    void ShowCurrentAction(const void* record);
    // rbSync 0, rbHHtoPC 2, rbPCtoHH 3, else 6.
    int32_t GetSelectedAction() const;

    uint32_t FormatFlags() const { return formatFlags_; }
    void SetFormatFlags(uint32_t flags);

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* cbDefault = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* rbSync = nullptr;
    QRadioButton* rbPCtoHH = nullptr;
    QRadioButton* rbHHtoPC = nullptr;
    QRadioButton* rbNothing = nullptr;
    TVX* VX = nullptr;
    QPushButton* btnSettings = nullptr;
    QPushButton* btnSetDir = nullptr;
    TFolderBrowser* StBrowser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* RadioOfType(int32_t type) const;
    void UpdateSettingsHint();
    void btnSettingsClick();
    void btnSetDirClick();

    uint32_t formatFlags_ = 1;
};

} // namespace vexa
