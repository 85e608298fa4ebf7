/*
 * Builds a fixed-size about dialog by placing every child at absolute coordinates: a bold line
 * with title and version, a wrapped purpose text, two sunken rules, and a default OK button that
 * accepts the dialog.
 */
#include "desktop/AboutBox.h"

#include "desktop/FormHelpers.h"
#include "desktop/VX.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vexa {

namespace {

// A 2-pixel-high sunken horizontal line; the parent owns it, so callers need not keep the pointer.
QFrame* Bevel(QWidget* parent, int left, int top, int width)
{
    auto* bevel = new QFrame(parent);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(left, top, width, 2);
    return bevel;
}

} // namespace

TAboutBox::TAboutBox(QWidget* owner, const QString& title, const QString& versionLine, const QString& purpose)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About ") + title);
    // The size is fixed because every child sits at absolute coordinates and would not move on a
    // resize.
    setFixedSize(396, 331);

    auto* vx1 = new TVX(this);
    vx1->setObjectName(QStringLiteral("VX1"));
    vx1->move(5, 10);

    // Title and version line are joined by one space, e.g. "VEXAdevelop version 5.00 build 1".
    productName_ = new QLabel(title + QLatin1Char(' ') + versionLine, this);
    productName_->setObjectName(QStringLiteral("ProductName"));
    QFont bold = productName_->font();
    bold.setBold(true);
    productName_->setFont(bold);
    productName_->move(110, 10);
    productName_->adjustSize();

    auto* purposeLabel = new QLabel(purpose, this);
    purposeLabel->setObjectName(QStringLiteral("Purpose"));
    purposeLabel->setWordWrap(true);
    purposeLabel->setGeometry(110, 40, 276, 40);

    Bevel(this, 5, 120, 386);
    Bevel(this, 5, 285, 386);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setGeometry(290, 295, 97, 25);
    // Being the default button lets Enter press OK.
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    SetupForm(this);
    // The product line keeps its bold face over the form's font.
    productName_->setFont(bold);
    // The label is sized again because the bold font set just before can make the text wider.
    productName_->adjustSize();
}

} // namespace vexa
