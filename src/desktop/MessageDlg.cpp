/*
 * Builds and runs the program's own message box. The constructor lays out the face area, a
 * scrollable plain-text label and three hidden buttons, then fills them through LookOfMessageKind
 * and PlaceButtons and fits the text area. PlaceButtons wires each shown button to done() with its
 * modal result. It also keeps the default button and the Esc result, which showEvent and
 * keyPressEvent use. ShowMessageBox picks the owner, runs the box modally and deletes it.
 */
#include "desktop/MessageDlg.h"

#include "desktop/MainForm.h"
#include "desktop/VX.h"

#include "model/MappedFile.h"
#include "model/UserInteraction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vexa {

namespace {

// Room kept for the face at the left of the text.
constexpr int FaceAreaWidth = 100;
// Also the least height of the text area, so short texts stand level with the face.
constexpr int FaceAreaHeight = 101;
// The text area grows with the text up to these limits, then scrolls.
constexpr int TextMinWidth = 240;
constexpr int TextMaxWidth = 480;
constexpr int TextMaxHeight = 360;

bool FaceBeeps(TFaces face)
{
    return face == feError || face == feWarning || face == feInfo || face == feConfirm;
}

} // namespace

// The pair is replaced before the lone carriage return; otherwise "a\r\nb" would become "a\n\nb",
// with two breaks.
QString MessageBoxText(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

TMessageDlg::TMessageDlg(QWidget* owner, int defaultButton, int helpContext, unsigned buttons, TMsgKind kind,
                         const QString& text)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MessageDlg"));
    setWindowTitle(QStringLiteral("Message dialog"));
    if (QWidget* mainForm = MainForm())
        setFont(mainForm->font());

    vx_ = new TVX;
    vx_->setObjectName(QStringLiteral("VX"));
    auto* faceArea = new QWidget;
    faceArea->setFixedSize(FaceAreaWidth, FaceAreaHeight);
    auto* faceLayout = new QVBoxLayout(faceArea);
    faceLayout->setContentsMargins(0, 0, 0, 0);
    faceLayout->addWidget(vx_, 0, Qt::AlignCenter);

    lbl_ = new QLabel;
    lbl_->setObjectName(QStringLiteral("Lbl"));
    // Plain text, so characters that look like markup are shown as typed.
    lbl_->setTextFormat(Qt::PlainText);
    lbl_->setWordWrap(true);
    lbl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    scroll_ = new QScrollArea;
    scroll_->setWidget(lbl_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The label follows the viewport's width and never scrolls sideways, so long lines wrap
    // instead.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* top = new QHBoxLayout;
    top->addWidget(faceArea, 0, Qt::AlignTop);
    top->addWidget(scroll_, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < MessageBoxButtonPositions; ++i) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("Btn%1").arg(i + 1));
        button->setAutoDefault(true);
        // Every button starts hidden; PlaceButtons shows the occupied positions, and the leading
        // stretch keeps them right-aligned.
        button->hide();
        row->addWidget(button);
        buttons_[static_cast<size_t>(i)] = button;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(row);
    // The dialog takes the layout's size hint and cannot be resized; SizeTextArea decides that
    // size through the scroll area's fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    lbl_->setText(MessageBoxText(text));
    const MessageKindLook look = LookOfMessageKind(kind);
    setWindowTitle(QString::fromStdString(ApplicationTitle()) + QLatin1String(look.captionSuffix));
    vx_->SetFace(look.face);
    helpContext_ = helpContext;
    if (helpContext != 0)
        setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    PlaceButtons(buttons, defaultButton);
    // Runs after setText, since it measures the label's lines.
    SizeTextArea();

    QWidget* mainForm = MainForm();
    if (mainForm && mainForm->isVisible()) {
        // adjustSize comes first, so width and height are final before the box is centred on the
        // main form.
        adjustSize();
        move(mainForm->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}

void TMessageDlg::PlaceButtons(unsigned buttons, int defaultButton)
{
    const MessageBoxButtonRow row = LayoutMessageBoxButtons(buttons, defaultButton);
    for (size_t position = 0; position < row.positions.size(); ++position) {
        const auto& placed = row.positions[position];
        if (!placed)
            continue;
        QPushButton* button = buttons_[position];
        button->setText(QString::fromLatin1(placed->caption));
        button->setProperty("modalResult", placed->modalResult);
        button->setVisible(true);
        const int result = placed->modalResult;
        // The result is captured by value; done() ends exec() with it.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        if (placed->isDefault) {
            button->setDefault(true);
            defaultButton_ = button;
        }
    }
    escapeResult_ = row.escapeResult();
}

void TMessageDlg::SizeTextArea()
{
    const QFontMetrics metrics(lbl_->font());
    int widest = 0;
    for (const QString& line : lbl_->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int margin = 2 * lbl_->margin() + 8;
    // Example: a widest line of 300 pixels with no label margin gives 308, which lies inside
    // 240..480; a 50-pixel line gives 240.
    const int width = std::clamp(widest + margin, TextMinWidth, TextMaxWidth);
    const int height = lbl_->heightForWidth(width);
    const bool scrolls = height > TextMaxHeight;
    scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // heightForWidth was measured without a scroll bar, so the area widens by the bar and the
    // label keeps that width. Its height is held between 101 and 360; for example, 500 becomes 360
    // with the bar on.
    const int scrollBar = scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
    scroll_->setFixedSize(width + scrollBar, std::clamp(height, FaceAreaHeight, TextMaxHeight));
}

void TMessageDlg::reject()
{
    // Closing through the window's close button gives mrCancel even when the set has no Cancel
    // button.
    done(mrCancel);
}

void TMessageDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc presses the cancel button; without one it does nothing.
        if (escapeResult_)
            done(*escapeResult_);
        // Accepted even with no cancel button, so QDialog's own Esc handling, which would reject,
        // never runs.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Beeps on each show, for the four message-kind faces only.
    if (FaceBeeps(vx_->Face()))
        QApplication::beep();
    if (defaultButton_)
        defaultButton_->setFocus(Qt::OtherFocusReason);
}

int ShowMessageBox(const QString& text, TMsgKind kind, unsigned buttons, int helpContext, int defaultButton)
{
    // Without a widget application there is nobody to ask: the text goes to
    // the error output and the default button answers.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning("%s", qPrintable(MessageBoxText(text)));
        return DefaultButtonResult(buttons, defaultButton);
    }
    // The arrow while the box is up; whatever was set before comes back after it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    struct CursorRestorer {
        // Restores the cursor on every return, also when exec() throws.
        ~CursorRestorer() { QApplication::restoreOverrideCursor(); }
    } restorer;

    // Over the dialog that asks, else over the active window; never over a
    // splash window, which goes away by itself: then the main form.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner || owner->windowType() == Qt::SplashScreen)
        owner = MainForm();
    // The QPointer turns null when the owner's destruction deletes the box during exec(); deleting
    // null then does nothing.
    QPointer<TMessageDlg> box = new TMessageDlg(owner, defaultButton, helpContext, buttons, kind, text);
    const int result = box->exec();
    delete box.data();
    // A box destroyed with its owner counts as closed through the window menu.
    return result == mrNone ? mrCancel : result;
}

} // namespace vexa
