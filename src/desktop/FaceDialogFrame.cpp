#include "desktop/FaceDialogFrame.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace vexa {

TDialogButtons LayOutFaceDialog(QDialog* dialog, QWidget* face, QWidget* content, const QString& okCaption,
                                const QString& cancelCaption)
{
    TDialogButtons result;
    result.ok = new QPushButton(okCaption, dialog);
    result.ok->setObjectName(QStringLiteral("btnOk"));
    result.ok->setDefault(true);
    result.cancel = new QPushButton(cancelCaption, dialog);
    result.cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(result.cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(result.ok);
    buttons->addWidget(result.cancel);
    auto* top = new QHBoxLayout;
    top->addWidget(face, 0, Qt::AlignTop);
    top->addWidget(content, 1);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    result.layout = layout;
    return result;
}

} // namespace vexa
