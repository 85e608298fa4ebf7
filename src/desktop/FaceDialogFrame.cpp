/*
 * Both overloads forward to one builder that gets either a content widget or a content layout,
 * with the other null. The builder makes OK and Cancel and stacks a row of face and content over a
 * right-aligned button row.
 */
#include "desktop/FaceDialogFrame.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace vexa {

namespace {

TDialogButtons LayOut(QDialog* dialog, QWidget* face, QWidget* contentWidget, QLayout* contentLayout,
                      const QString& okCaption, const QString& cancelCaption)
{
    TDialogButtons result;
    result.ok = new QPushButton(okCaption, dialog);
    result.ok->setObjectName(QStringLiteral("btnOk"));
    result.ok->setDefault(true);
    result.cancel = new QPushButton(cancelCaption, dialog);
    result.cancel->setObjectName(QStringLiteral("btnCancel"));
    // Only Cancel is connected here; OK's clicked is left to the caller.
    QObject::connect(result.cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(result.ok);
    buttons->addWidget(result.cancel);
    auto* top = new QHBoxLayout;
    // The face stays at the top; the content gets stretch 1 and takes the spare width.
    top->addWidget(face, 0, Qt::AlignTop);
    if (contentWidget)
        top->addWidget(contentWidget, 1);
    else
        top->addLayout(contentLayout, 1);
    // Giving the dialog as parent installs this as the dialog's layout.
    auto* layout = new QVBoxLayout(dialog);
    // Stretch 1 gives the top row the spare height, so the buttons keep their natural height at
    // the bottom.
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    result.layout = layout;
    return result;
}

} // namespace

TDialogButtons LayOutFaceDialog(QDialog* dialog, QWidget* face, QWidget* content, const QString& okCaption,
                                const QString& cancelCaption)
{
    return LayOut(dialog, face, content, nullptr, okCaption, cancelCaption);
}

TDialogButtons LayOutFaceDialog(QDialog* dialog, QWidget* face, QLayout* content, const QString& okCaption,
                                const QString& cancelCaption)
{
    return LayOut(dialog, face, nullptr, content, okCaption, cancelCaption);
}

} // namespace vexa
