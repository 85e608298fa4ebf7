/*
 * Shows an update file's type, version and comment in a dialog so the user can take or refuse it.
 * The constructor builds every widget and layout once. Yes is wired to accept and No to reject.
 * ShowFile can be called afterwards to fill the two value labels and the read-only comment box
 * from a checked TomKT.
 */
#include "tool/update/idoFileInfoDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "model/omKT.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Becomes the face control's tooltip only when hintsShown is true; otherwise the tooltip is an
// empty string.
constexpr const char* FaceHint = "Shows information for the omKT update file. Click \"Yes\" if you want\r"
                                 "to use this file to update your master module. Click \"No\" to cancel.";
// ShowFile keeps at most this many characters of the description, so a 300-character description
// shows its first 255 and a shorter one stays whole.
constexpr int CommentMaxLength = 255;

} // namespace

TidoFileInfoDlg::TidoFileInfoDlg(bool hintsShown, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("idoFileInfoDlg"));
    setWindowTitle(QStringLiteral("omKT file information"));
    VX1 = new TVX(this);
    VX1->setToolTip(hintsShown ? QString::fromLatin1(FaceHint) : QString());

    stType = new QLabel(this);
    stType->setObjectName(QStringLiteral("stType"));
    stVersion = new QLabel(this);
    stVersion->setObjectName(QStringLiteral("stVersion"));
    meComm = new QPlainTextEdit(this);
    meComm->setObjectName(QStringLiteral("meComm"));
    meComm->setReadOnly(true);
    // The read-only comment box gets the button colour as its base, so its background differs from
    // an editable box.
    QPalette palette = meComm->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    meComm->setPalette(palette);

    btnYes = new QPushButton(QStringLiteral("&Yes"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    // As the default button, Yes is the one pressed by Enter.
    btnYes->setDefault(true);
    btnNo = new QPushButton(QStringLiteral("&No"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("omKT type:"), this), 0, 0);
    grid->addWidget(stType, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("omKT version:"), this), 1, 0);
    grid->addWidget(stVersion, 1, 1);
    // The captions in column 0 pair with their values in column 1, while the comment caption, the
    // box and the closing question each span both columns.
    grid->addWidget(new QLabel(QStringLiteral("Comment"), this), 2, 0, 1, 2);
    grid->addWidget(meComm, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Do you want to use this file for update?"), this), 4, 0, 1, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(VX1, 0, Qt::AlignTop);
    // Stretch 1 gives the grid all spare width beside the face control, which stays at the top.
    top->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    SetupForm(this);
}

void TidoFileInfoDlg::ShowFile(const TomKT& file)
{
    // Each value gets a leading space, and the std::string results are taken as UTF-8 by
    // fromStdString.
    stType->setText(QStringLiteral(" ") + QString::fromStdString(file.GetTypeText()));
    stVersion->setText(QStringLiteral(" ") + QString::fromStdString(file.GetVersionText()));
    meComm->setPlainText(QString::fromStdString(file.GetDescription()).left(CommentMaxLength));
}

} // namespace vexa
