#pragma once
// The application information dialog: description, version, comment, the two
// languages and the default one, and who changed the application last and
// when. OK stores what differs into the application.

#include "desktop/MemoEdit.h"
#include "editors/ApplInfoFields.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vexa {

class TApplInfo;
class TVX;

class TInfoDlg : public QDialog {
    Q_OBJECT
public:
    TInfoDlg(TApplInfo& appl, bool hintsShown, QWidget* parent = nullptr);

    // The application's fields into the controls.
    void LoadFields();
    // True once OK stored a change.
    bool Changed() const { return changed_; }

    TVX* VX = nullptr;
    QLineEdit* edApplDesc = nullptr;
    QLineEdit* edApplVers = nullptr;
    TMemoEdit* meComm = nullptr;
    QComboBox* cbLang1 = nullptr;
    QComboBox* cbLang2 = nullptr;
    QRadioButton* rbLang1 = nullptr;
    QRadioButton* rbLang2 = nullptr;
    QLabel* stChangeDate = nullptr;
    QLabel* stKeyId = nullptr;
    QLabel* stKeyLabel = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();

    TApplInfo& appl_;
    bool changed_ = false;
};

} // namespace vexa
