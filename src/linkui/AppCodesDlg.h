#pragma once
// "Application code manager": adds and deletes the codes of "AppCodes.ini"
// without ever showing one. OK saves the list to the file.

#include "link/AppCodeSettings.h"
#include "model/AppCodeList.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QTabWidget;

namespace vexa {

class TAppCodesAddDlg;
class TVX;
class TAppCodesDelDlg;

inline constexpr const char* AppCodeManagerHintText =
    "Add or delete application codes in your application code file. You can only\rsee how many application codes "
    "your file contains, not the actual codes.\rBy storing application codes in your file, you do not need to enter "
    "these\rcodes when you open or communicate with a protected application.";
inline constexpr const char* CodeExistsText = "Application code already exists.";
inline constexpr const char* CodeNotFoundText = "Application code not found.";
inline constexpr const char* DeleteCodeQuestion = "Do you want to delete this application code?";
inline constexpr const char* DeleteAllCodesQuestion = "Do you want to delete all application codes?";
inline constexpr const char* CodesAfterRestartText =
    "Changes to the application code file will not take effect until VEXAdevelop is restarted.";

class TAppCodesDlg : public QDialog {
    Q_OBJECT
public:
    // The file "AppCodes.ini" in folder, enciphered under passText.
    TAppCodesDlg(std::string folder, std::string passText, QWidget* parent = nullptr);

    void SetCodes(const TAppCodeList& codes);
    const TAppCodeList& Codes() const { return codes_; }

    // The list operations behind the buttons, once their dialog has given a code.
    void AddCode(const std::string& code);
    void DeleteCode(const std::string& code);

    TVX* VX1 = nullptr;
    QTabWidget* pages = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    TAppCodesAddDlg* AddDlg = nullptr;
    TAppCodesDelDlg* DelDlg = nullptr;

public slots:
    void btnAddClick();
    void btnDeleteClick();
    void btnDeleteAllClick();
    void btnOkClick();
    void reject() override;

private:
    void ShowCount();

    std::string folder_;
    std::string passText_;
    TAppCodeList codes_;
};

// The "Application code manager..." command: the manager on a copy of
// KnownAppCodes; on OK (the file is saved by then) KnownAppCodes takes the new
// list and the user is told that the link sees it only after a restart (the
// link's code table is built at start-up). Returns the dialog's result.
int RunAppCodeManager(QWidget* owner, const std::string& folder = AppCodesFolder(),
                      const std::string& passText = AppCodePassText());

} // namespace vexa
