/*
 * A dialog that runs the application check each time the program shows it and fills an errors, a
 * warnings and a statistics tree from BuildCheckTrees. A tree node that maps to a channel asks the
 * host to make that channel current. A half-second timer makes the error and warning marks blink
 * while their lists are not empty; otherwise the matching "no error" or "no warning" mark stays
 * shown. The constructor only builds and sizes the widgets; BuildReport does the checking.
 */
#include "editors/CheckAppDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/MessageDlg.h"
#include "desktop/VX.h"
#include "editors/ChannelEditorHost.h"
#include "editors/CheckMarks.h"
#include "editors/CheckTree.h"
#include "editors/CheckTreeView.h"
#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>
#include <optional>

namespace vexa {

namespace {


// All marks share one grid cell, so they overlap and whichever is visible shows there, beside the
// caption that takes the spare width.
QHBoxLayout* ListHead(QLabel* caption, std::initializer_list<QLabel*> marks)
{
    auto* head = new QHBoxLayout;
    auto* stack = new QGridLayout;
    for (QLabel* mark : marks)
        stack->addWidget(mark, 0, 0, Qt::AlignCenter);
    head->addLayout(stack);
    head->addWidget(caption, 1);
    return head;
}

} // namespace

TCheckAppDlg::TCheckAppDlg(TApplInfo& appl, TChannelEditorHost& host, bool hintsShown, QWidget* parent)
    : QDialog(parent), appl_(appl), host_(host), hintsShown_(hintsShown)
{
    setObjectName(QStringLiteral("CheckAppDlg"));
    setWindowTitle(QStringLiteral("Warnings and statistics"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));

    // The trees, labels and most marks come from MakeCheckTreeSet; the dialog keeps pointers to
    // them.
    const TCheckTreeSet checkLists = MakeCheckTreeSet(this);
    tvErrors = checkLists.errors;
    tvWarnings = checkLists.warnings;
    tvStat = checkLists.stat;
    // All three trees share one handler, so a node chosen in any list goes to its channel.
    for (QTreeWidget* tree : {tvErrors, tvWarnings, tvStat})
        connect(tree, &QTreeWidget::currentItemChanged, this, &TCheckAppDlg::tvChange);
    QLabel* errorsLabel = checkLists.errorsLabel;
    QLabel* warningsLabel = checkLists.warningsLabel;
    QLabel* statLabel = checkLists.statLabel;
    bgError = checkLists.bgError;
    imError = checkLists.imError;
    imNoError = checkLists.imNoError;
    imWarning = checkLists.imWarning;
    imNoWarning = checkLists.imNoWarning;
    // The information mark is made here and stays shown, since BuildReport hides only the error
    // and warning marks.
    imInfo = MakeCheckMark(this, "imInfo", style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    imInfo->show();

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 500 ms is each blink phase; the timer starts only at the end of a successful BuildReport.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TCheckAppDlg::Timer1Timer);

    auto* layout = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    // The face spans both rows of column 0; columns 1 to 3 hold each list's head above its tree.
    lists->addWidget(VX, 0, 0, 2, 1, Qt::AlignTop);
    lists->addLayout(ListHead(errorsLabel, {bgError, imError, imNoError}), 0, 1);
    lists->addLayout(ListHead(warningsLabel, {imWarning, imNoWarning}), 0, 2);
    lists->addLayout(ListHead(statLabel, {imInfo}), 0, 3);
    lists->addWidget(tvErrors, 1, 1);
    lists->addWidget(tvWarnings, 1, 2);
    lists->addWidget(tvStat, 1, 3);
    layout->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    SetupForm(this);
    // It opens large enough for the trees to show their lines (about 34
    // characters wide and 20 lines high each), within the screen.
    const QFontMetrics metrics(font());
    // Example: with an average character width of 7 and a line height of 16, the trees want 714 by
    // 320 pixels.
    const QSize trees(3 * 34 * metrics.averageCharWidth(), 20 * metrics.height());
    // Beside the trees: the face, the captions, the Close button and the margins.
    const QSize around(VX->sizeHint().width() + 6 * layout->spacing() + 40,
                       btnClose->sizeHint().height() + 2 * metrics.height() + 6 * layout->spacing() + 40);
    // The layout's own size hint wins where larger; the result is capped at nine tenths of the
    // screen's available area, e.g. 1728 by 936 on 1920 by 1040.
    QSize wanted = sizeHint().expandedTo(trees + around);
    if (const QScreen* shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size() * 9 / 10);
    resize(wanted);
}

void TCheckAppDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window, so the
    // report is rebuilt only when the program shows the dialog.
    if (event->spontaneous())
        return;
    BuildReport();
    // The hint's lines are separated by carriage returns, turned into newlines for the tooltip;
    // with hints off the tooltip is cleared.
    VX->setToolTip(hintsShown_ ? QString::fromLatin1(CheckAppHint).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                               : QString());
}

void TCheckAppDlg::BuildReport()
{
    // Stopping the timer and hiding the marks first means a failed check leaves empty trees and no
    // blinking marks.
    Timer1->stop();
    for (QLabel* mark : {imError, bgError, imNoError, imWarning, imNoWarning})
        mark->hide();
    for (QTreeWidget* tree : {tvErrors, tvWarnings, tvStat})
        tree->clear();
    try {
        appl_.CheckApplication();
    } catch (const std::exception& failure) {
        // The exception's message is shown and the report stays empty with the timer stopped.
        ShowMessageBox(QString::fromStdString(failure.what()), mkError, mbOK, 0, 0);
        return;
    }
    const TCheckTrees trees = BuildCheckTrees(appl_, {CheckAppGjaCycleTimeText, true});
    FillCheckTree(tvErrors, trees.Errors);
    FillCheckTree(tvWarnings, trees.Warnings);
    FillCheckTree(tvStat, trees.Statistics);
    // imError and imWarning start hidden; the timer's first tick shows them when their lists are
    // not empty.
    imNoError->setVisible(!trees.HasErrors);
    imNoWarning->setVisible(!trees.HasWarnings);
    Timer1->start();
}

void TCheckAppDlg::tvChange(QTreeWidgetItem* current)
{
    if (const std::optional<TChannelId> channel = CheckItemChannel(current))
        host_.GoToChannel(*channel);
}

void TCheckAppDlg::Timer1Timer()
{
    // While the no-error mark is hidden, imError toggles on each tick and bgError follows it, so
    // both appear and vanish together every 500 ms.
    if (imNoError->isHidden()) {
        imError->setVisible(imError->isHidden());
        bgError->setVisible(!imError->isHidden());
    }
    // The warning mark toggles alone, with no background of its own.
    if (imNoWarning->isHidden())
        imWarning->setVisible(imWarning->isHidden());
}

} // namespace vexa
