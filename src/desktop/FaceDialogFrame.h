#pragma once
// The frame the property dialogs share: the face at the top left, the dialog's
// content beside it, and OK and Cancel under both at the right. OK is the
// default button; Cancel rejects the dialog; the caller connects OK.

#include <QString>

class QBoxLayout;
class QDialog;
class QLayout;
class QPushButton;
class QWidget;

namespace vexa {

struct TDialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QBoxLayout* layout = nullptr; // the dialog's outer layout
};

TDialogButtons LayOutFaceDialog(QDialog* dialog, QWidget* face, QWidget* content,
                                const QString& okCaption = QStringLiteral("OK"),
                                const QString& cancelCaption = QStringLiteral("Cancel"));
// The same with the content given as a layout.
TDialogButtons LayOutFaceDialog(QDialog* dialog, QWidget* face, QLayout* content,
                                const QString& okCaption = QStringLiteral("OK"),
                                const QString& cancelCaption = QStringLiteral("Cancel"));

} // namespace vexa
