// The focus mark on a module page as the screen shows it: after a copy, a swap
// or a click on a status square exactly one cell shows the focus colours, in
// its index box and in its name box. On a desktop the confirmation box and a
// click into the window from another one change the focus while the window is
// not active; the test does the same.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/controls/ChannelCellColours.h"
#include "tool/controls/ChannelControl.h"
#include "tool/LastChanceHandler.h"
#include "tool/pages/ModuleTabSheet.h"

#include "ToolTestEnvironment.h"

#include <QMouseEvent>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace vexa;

namespace {

constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);

void Add(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(GjaId);
    channel->ModuleNumber = ModuleIdNumber(GjaId);
    channel->Number = number;
    channel->Name1 = name;
    appl.AddChannel(std::move(channel));
}

void Send(QWidget* cell, QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    QMouseEvent event(type, QPointF(at), QPointF(cell->mapToGlobal(at)), Qt::LeftButton, buttons, keys);
    QCoreApplication::sendEvent(cell, &event);
}

void PressName(TChannelControl* cell, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPoint at(cell->Layout().NameBox().Left + 3, 5);
    Send(cell, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
}

void ClickStatusSquare(TChannelControl* cell)
{
    const TCellRect square = cell->Layout().StatusSquare(cell->ShowValue());
    const QPoint at((square.Left + square.Right) / 2, 5);
    Send(cell, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
    Send(cell, QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::NoModifier);
}

// Answers questions like a real box: while it is up another window is active,
// and the main window gets the activation back only after the answer.
class TBoxLikeInteraction : public test::ScriptedInteraction {
public:
    explicit TBoxLikeInteraction(QWidget& box) : box_(box) {}
    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override
    {
        box_.show();
        box_.activateWindow();
        if (!QTest::qWaitForWindowActive(&box_))
            qWarning("the box did not become active");
        // The user reads the question; the windows behind it are painted.
        QTest::qWait(50);
        return ScriptedInteraction::ShowMessageBox(text, kind, buttons, helpContext, defaultButton);
    }

private:
    QWidget& box_;
};

} // namespace

class ModulePageFocusMarkTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        appl_->AddModule(GjaId);
        Add(*appl_, ctCOUT, 0, "Boom up");
        Add(*appl_, ctCOUT, 3, "Boom down");
        Add(*appl_, ctCOUT, 6, "Winch");
        other_ = std::make_unique<QWidget>();
        other_->resize(100, 100);
        other_->move(900, 0);
        user_ = std::make_unique<TBoxLikeInteraction>(*other_);
        InstallUserInteraction(user_.get());
        sheet_ = std::make_unique<TModuleTabSheet>(nullptr, *appl_, GjaId, current_);
        // As on many desktops, the colours do not change with the activation,
        // so the window is not painted anew when it comes back.
        QPalette palette = sheet_->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(QPalette::Inactive, colourRole, palette.brush(QPalette::Active, colourRole));
        }
        sheet_->setPalette(palette);
        sheet_->resize(800, 600);
        sheet_->BuildModulePage();
        sheet_->show();
        sheet_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet_.get()));
    }
    void cleanup()
    {
        sheet_.reset();
        InstallUserInteraction(nullptr);
        user_.reset();
        other_.reset();
    }

    void OneMarkAfterACopy()
    {
        TChannelControl* source = sheet_->Cell(ctCOUT, 0);
        TChannelControl* target = sheet_->Cell(ctCOUT, 5);
        PressName(source, Qt::ControlModifier);
        QTRY_VERIFY(source->hasFocus());
        user_->answers = {mrYes};
        emit target->OnDragDrop(target, source, 5, 5);
        QVERIFY(target->Declared());
        ComeBack();
        CheckOnlyMarked(target);
    }

    void OneMarkAfterASwap()
    {
        TChannelControl* source = sheet_->Cell(ctCOUT, 0);
        TChannelControl* target = sheet_->Cell(ctCOUT, 3);
        PressName(source);
        QTRY_VERIFY(source->hasFocus());
        user_->answers = {mrYes};
        emit target->OnDragDrop(target, source, 5, 5);
        QVERIFY(target->ChannelName().startsWith(QStringLiteral("Boom up")));
        QVERIFY(source->ChannelName().startsWith(QStringLiteral("Boom down")));
        // Two channels that switched places leave the focus where it was.
        ComeBack();
        CheckOnlyMarked(source);
    }

    void OneMarkAfterAClickOnAStatusSquare()
    {
        TChannelControl* first = sheet_->Cell(ctCOUT, 0);
        TChannelControl* clicked = sheet_->Cell(ctCOUT, 6);
        PressName(first);
        QTRY_VERIFY(first->hasFocus());
        // The click comes from another window: it reaches the cell before the
        // window manager has made the window active.
        other_->show();
        other_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other_.get()));
        QTest::qWait(50);
        ClickStatusSquare(clicked);
        ComeBack();
        CheckOnlyMarked(clicked);
    }

private:
    void ComeBack()
    {
        sheet_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet_.get()));
        QTest::qWait(50);
    }

    // The window as it is on the screen, not painted anew.
    QImage OnScreen() const
    {
        QCoreApplication::processEvents();
        return sheet_->screen()->grabWindow(sheet_->winId()).toImage();
    }

    void CheckOnlyMarked(TChannelControl* marked)
    {
        const QImage screen = OnScreen();
        const QColor highlight = CellColourValue(TCellColour::Highlight, marked->palette());
        int markedCells = 0;
        for (uint8_t number = 0; number < 12; ++number) {
            TChannelControl* cell = sheet_->Cell(ctCOUT, number);
            if (!cell)
                continue;
            const TChannelCellLayout layout = cell->Layout();
            const QPoint origin = cell->mapTo(sheet_.get(), QPoint(0, 0));
            const int y = origin.y() + layout.Height - 3;
            const bool index = screen.pixelColor(origin.x() + layout.IndexBox().Left + 2, y) == highlight;
            const bool name =
                cell->Declared() && screen.pixelColor(origin.x() + layout.NameBox().Left + 2, y) == highlight;
            if (cell == marked) {
                QVERIFY2(index && name, "the focused cell shows the focus in both boxes");
                ++markedCells;
            } else {
                QVERIFY2(!index && !name, qPrintable(QStringLiteral("cell %1 shows a stale focus mark").arg(number)));
            }
        }
        QCOMPARE(markedCells, 1);
        QVERIFY(marked->hasFocus());
    }

    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<QWidget> other_;
    std::unique_ptr<TBoxLikeInteraction> user_;
    std::unique_ptr<TModuleTabSheet> sheet_;
    TChannelId current_ = NoChannelId;
};

VEXA_TOOL_TEST_MAIN(ModulePageFocusMarkTest)
#include "ModulePageFocusMarkTest.moc"
