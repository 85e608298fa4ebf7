// The channel cell of the module pages: its size, what it paints for each
// state, its clicks, focus, hints, and dragging one cell onto another.

#include "FontRows.h"
#include "desktop/FormHelpers.h"
#include "tool/controls/ChannelCellLayout.h"
#include "tool/controls/ChannelControl.h"
#include "desktop/DragCursors.h"
#include "tool/pages/ChannelDragData.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QtTest>

#include <memory>
#include <vector>

using namespace vexa;

namespace {

// One OnNameMouseDown report: the button, the shift state and the x within the cell; x defaults to
// -1.
struct TNameMouseDown {
    Qt::MouseButton button = Qt::NoButton;
    TShiftState shift;
    int x = -1;
};

// Records everything a cell reports.
struct TCellEvents {
    int nameClicks = 0;
    int valueClicks = 0;
    int dblClicks = 0;
    int enters = 0;
    int exits = 0;
    int mouseDowns = 0;
    int dragStarts = 0;
    // Name presses in arrival order, so a test can check both their number and the flags of a
    // later one.
    std::vector<TNameMouseDown> nameDowns;

    // Connects one lambda to each signal of the cell, each counting what arrives; the name-press
    // lambda also stores the button, shift state and x.
    explicit TCellEvents(TChannelControl& cell)
    {
        QObject::connect(&cell, &TChannelControl::OnNameClick, [this](TChannelControl*) { ++nameClicks; });
        QObject::connect(&cell, &TChannelControl::OnValueClick, [this](TChannelControl*) { ++valueClicks; });
        QObject::connect(&cell, &TChannelControl::OnDblClick, [this](TChannelControl*) { ++dblClicks; });
        QObject::connect(&cell, &TChannelControl::OnEnter, [this](TChannelControl*) { ++enters; });
        QObject::connect(&cell, &TChannelControl::OnExit, [this](TChannelControl*) { ++exits; });
        QObject::connect(&cell, &TChannelControl::OnMouseDown,
                         [this](TChannelControl*, Qt::MouseButton, TShiftState, int, int) { ++mouseDowns; });
        QObject::connect(&cell, &TChannelControl::OnStartDrag, [this](TChannelControl*) { ++dragStarts; });
        QObject::connect(&cell, &TChannelControl::OnNameMouseDown,
                         [this](TChannelControl*, Qt::MouseButton button, TShiftState shift, int x, int) {
                             nameDowns.push_back({button, shift, x});
                         });
    }
};

// Collects the areas the cell repaints.
class TPaintRecorder : public QObject {
public:
    // Installs itself as an event filter, so it sees each paint event of the widget before the
    // widget handles it.
    explicit TPaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    // Returns false so the widget still paints; only the repainted region and the number of paints
    // are kept.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// Builds a mouse event at a cell-local point with the matching global point and delivers it with
// sendEvent, so the cell has handled it when this returns.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, keys);
    QCoreApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, int x, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // For a press the held buttons include the pressed one, as Qt reports it.
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(x, 5), button, button, keys);
}

void Release(QWidget* widget, int x, Qt::MouseButton button = Qt::LeftButton)
{
    // After a release no button is held any more.
    SendMouse(widget, QEvent::MouseButtonRelease, QPoint(x, 5), button, Qt::NoButton);
}

void Click(QWidget* widget, int x, Qt::MouseButton button = Qt::LeftButton)
{
    Press(widget, x, button);
    Release(widget, x, button);
}

QColor Pixel(QWidget* widget, int x, int y)
{
    // grab renders the widget anew, so the pixel reflects the state just set without waiting for a
    // scheduled repaint.
    return widget->grab().toImage().pixelColor(x, y);
}

QColor Colour(const TChannelControl& cell, TCellColour colour)
{
    // Expected colours are looked up through the cell's own palette, the same way the cell
    // resolves them.
    return CellColourValue(colour, cell.palette());
}

QRect ToRect(const TCellRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

class ChannelControlTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh 700 by 200 form holding a focusable bystander, the cell under test,
    // and a second cell used as a drag source. Focus goes to the bystander, so every test starts
    // with the cell unfocused and sees its focus changes as enter and exit.
    void init()
    {
        form_ = std::make_unique<QWidget>();
        form_->resize(700, 200);
        other_ = new QWidget(form_.get());
        other_->setFocusPolicy(Qt::StrongFocus);
        other_->setGeometry(600, 150, 20, 20);
        cell_ = new TChannelControl(form_.get());
        cell_->move(10, 10);
        source_ = new TChannelControl(form_.get());
        source_->move(10, 60);
        form_->show();
        // Painting, grabbing and focus are checked on a shown window, so the test waits until it
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        other_->setFocus();
    }

    // Deleting the form deletes both cells and the bystander with it.
    void cleanup() { form_.reset(); }

    void SizeFollowsScreenAndFont()
    {
        const TChannelCellLayout layout = cell_->Layout();
        const int ppi = qRound(cell_->screen()->logicalDotsPerInchX());
        // The widths scale from 130 and 50 at 96 pixels per inch; at 144 that gives 130 * 144 / 96
        // = 195 and 75.
        QCOMPARE(cell_->NameWidth(), 130 * ppi / 96);
        QCOMPARE(cell_->ValueWidth(), 50 * ppi / 96);
        // The remaining 52 pixels of the width are fixed and do not scale with the screen.
        QCOMPARE(cell_->width(), cell_->NameWidth() + cell_->ValueWidth() + 52);
        QCOMPARE(cell_->height(), layout.Height);
        QCOMPARE(cell_->font(), MessageFont());
        QCOMPARE(cell_->focusPolicy(), Qt::TabFocus);
        QCOMPARE(cell_->OwningForm(), form_.get());

        QFont big = cell_->font();
        big.setPixelSize(20);
        cell_->setFont(big);
        // A bigger font resizes the cell, here to 30 pixels high for 20-pixel text, while the
        // width keeps the same formula.
        QCOMPARE(cell_->height(), 30);
        QCOMPARE(cell_->width(), cell_->NameWidth() + cell_->ValueWidth() + 52);

        // SetRight moves the cell so its right edge lands on the given x, keeping its width.
        cell_->SetRight(400);
        QCOMPARE(cell_->Right(), 400);
        QCOMPARE(cell_->x() + cell_->width(), 400);
    }

    void PaintsEmptyCell_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("right of the picture") << int(taRightJustify);
        QTest::newRow("left of the picture") << int(taLeftJustify);
    }

    void PaintsEmptyCell()
    {
        QFETCH(int, side);
        cell_->SetSide(TLeftRight(side));
        cell_->SetIndexName("B1");
        const TChannelCellLayout layout = cell_->Layout();
        // The index box's left line is black; two pixels in lies its fill.
        const int indexX = layout.IndexBox().Left + 2;
        const int nameX = layout.NameBox().Left + 3;
        // Samples are taken two rows above the bottom line, inside the boxes.
        const int y = layout.Height - 3;

        QCOMPARE(Pixel(cell_, indexX, y), Colour(*cell_, TCellColour::Teal));
        QCOMPARE(Pixel(cell_, layout.IndexBox().Left, y), Colour(*cell_, TCellColour::Black));
        QCOMPARE(Pixel(cell_, nameX, y), Colour(*cell_, TCellColour::ButtonFace));
        // An internal slot changes the index fill from teal to gray.
        cell_->SetInternal(true);
        QCOMPARE(Pixel(cell_, indexX, y), Colour(*cell_, TCellColour::Gray));
        // The index text is drawn in white.
        const QImage image = cell_->grab().toImage();
        bool white = false;
        // Searches the inside of the index box, leaving its one-pixel border out.
        for (int x = layout.IndexBox().Left + 1; x < layout.IndexBox().Right - 1; ++x)
            for (int row = 1; row < layout.Height - 1; ++row)
                white = white || image.pixelColor(x, row) == Colour(*cell_, TCellColour::White);
        QVERIFY(white);

        // Highlighting grays the name box and the drag mark but leaves the value area in button
        // face.
        cell_->SetHighLighted(true);
        QCOMPARE(Pixel(cell_, nameX, y), Colour(*cell_, TCellColour::Gray));
        QCOMPARE(Pixel(cell_, layout.DragMark().Right - 1, 0), Colour(*cell_, TCellColour::Gray));
        QCOMPARE(Pixel(cell_, layout.ValueBox().Left + 3, y), Colour(*cell_, TCellColour::ButtonFace));
    }

    void PaintsDeclaredCell_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("right of the picture") << int(taRightJustify);
        QTest::newRow("left of the picture") << int(taLeftJustify);
    }

    void PaintsDeclaredCell()
    {
        QFETCH(int, side);
        cell_->SetSide(TLeftRight(side));
        cell_->SetDeclared(true);
        cell_->SetChannelName("Oil");
        const TChannelCellLayout layout = cell_->Layout();
        const int y = layout.Height - 3;
        const QPoint name(layout.NameBox().Left + 3, y);
        const QPoint value(layout.ValueBox().Left + 3, y);

        // A declared name box is filled with the window colour.
        QCOMPARE(Pixel(cell_, name.x(), name.y()), Colour(*cell_, TCellColour::Window));
        // Without a value box: the button face there, the gray status square beside the name box.
        QCOMPARE(Pixel(cell_, value.x() + 15, value.y()), Colour(*cell_, TCellColour::ButtonFace));
        // StatusSquare is asked for both layouts, without a value box here and with one further
        // down.
        const TCellRect hiddenSquare = layout.StatusSquare(false);
        QCOMPARE(Pixel(cell_, hiddenSquare.Left + 7, y), Colour(*cell_, TCellColour::Gray));

        cell_->SetShowValue(true);
        cell_->SetValue("1.25");
        QCOMPARE(Pixel(cell_, value.x(), value.y()), Colour(*cell_, TCellColour::Window));
        const TCellRect square = layout.StatusSquare(true);
        // Each status maps to one fill of the square, checked near its bottom, while its top row
        // stays the black border for every status.
        const struct { TChannelStatus status; TCellColour colour; } statuses[] = {
            {csOK, TCellColour::Lime}, {csWarning, TCellColour::Yellow},
            {csError, TCellColour::Red}, {csNone, TCellColour::Gray},
        };
        for (const auto& s : statuses) {
            cell_->SetStatus(s.status);
            QCOMPARE(Pixel(cell_, square.Left + 7, y), Colour(*cell_, s.colour));
            QCOMPARE(Pixel(cell_, square.Left + 7, 0), Colour(*cell_, TCellColour::Black));
        }
        // The value text stands right-aligned in the value box.
        const QImage image = cell_->grab().toImage();
        int rightmostText = -1;
        // Any non-window pixel inside the value box counts as text; the rightmost one must lie in
        // the box's right half and not past ValueTextRight.
        for (int x = layout.ValueBox().Left + 1; x < layout.ValueBox().Right - 1; ++x)
            for (int row = 1; row < layout.Height - 1; ++row)
                if (image.pixelColor(x, row) != Colour(*cell_, TCellColour::Window))
                    rightmostText = x;
        QVERIFY(rightmostText > layout.ValueBox().Left + layout.ValueWidth / 2);
        QVERIFY(rightmostText <= layout.ValueTextRight());

        cell_->SetHighLighted(true);
        QCOMPARE(Pixel(cell_, name.x(), name.y()), Colour(*cell_, TCellColour::Gray));
    }

    void FocusChangesTheColours()
    {
        TCellEvents events(*cell_);
        cell_->SetDeclared(true);
        const TChannelCellLayout layout = cell_->Layout();
        const int y = layout.Height - 3;
        // Focus given by Tab is reported once through OnEnter.
        cell_->setFocus(Qt::TabFocusReason);
        QVERIFY(cell_->Focused());
        QCOMPARE(events.enters, 1);
        // x 2 lies in the index box, which turns from teal to the highlight colour while focused,
        // as the name box does.
        QCOMPARE(Pixel(cell_, 2, y), Colour(*cell_, TCellColour::Highlight));
        QCOMPARE(Pixel(cell_, layout.NameBox().Left + 3, y), Colour(*cell_, TCellColour::Highlight));
        other_->setFocus(Qt::TabFocusReason);
        QVERIFY(!cell_->Focused());
        QCOMPARE(events.exits, 1);
        QCOMPARE(Pixel(cell_, 2, y), Colour(*cell_, TCellColour::Teal));
        QCOMPARE(Pixel(cell_, layout.NameBox().Left + 3, y), Colour(*cell_, TCellColour::Window));
    }

    void AccentsOfCapitalsShowInsideTheBoxes()
    {
        // The text colour of a focused cell is light on a dark border, so the
        // text's own pixels can be told from the border's.
        cell_->SetDeclared(true);
        cell_->setFocus(Qt::TabFocusReason);
        const TChannelCellLayout layout = cell_->Layout();
        const QFontMetrics metrics = cell_->fontMetrics();
        // Sets the text as channel name and its first letter as index name, then renders the cell.
        // Plain and accented capitals of the same letters differ only where the marks are drawn.
        const auto textImage = [&](const QString& name) {
            cell_->SetChannelName(name);
            cell_->SetIndexName(name.left(1));
            return cell_->grab().toImage();
        };
        const QImage plain = textImage(QStringLiteral("UUOA"));
        const QImage accented = textImage(QStringLiteral("\u00DC\u00DC\u00D6\u00C5"));
        const QColor border = Colour(*cell_, CellBorderColour);
        for (const TCellRect& box : {layout.IndexBox(), layout.NameBox()}) {
            int accentPixels = 0;
            for (int x = box.Left + 1; x < box.Right - 1; ++x) {
                // No text on the border lines.
                QCOMPARE(accented.pixelColor(x, 0), border);
                QCOMPARE(accented.pixelColor(x, layout.Height - 1), border);
                for (int y = 1; y < layout.Height - 1; ++y)
                    if (accented.pixelColor(x, y) != plain.pixelColor(x, y))
                        ++accentPixels;
            }
            // The dots and the ring are drawn inside the box.
            QVERIFY(accentPixels > 0);
        }
    }

    void TabReachesTheCell()
    {
        TCellEvents events(*cell_);
        cell_->setFocus();
        QVERIFY(cell_->hasFocus());
        // A Tab key pressed inside the focused cell moves focus on, and the cell reports OnExit
        // once.
        QTest::keyClick(cell_, Qt::Key_Tab);
        QVERIFY(!cell_->hasFocus());
        QCOMPARE(events.exits, 1);
    }

    void LongNamesKeepBeginningAndEnd_data() { test::AddFontRows(); }
    void LongNamesKeepBeginningAndEnd()
    {
        // The test runs once per row that test::AddFontRows adds, with a test::RowFont alive for
        // the whole body.
        const test::RowFont font;
        cell_->SetDeclared(true);
        cell_->SetChannelName("Oil");
        QCOMPARE(cell_->ChannelName(), QString("Oil"));
        // Four repeats make the name far wider than the name box, so the cell must shorten it.
        const QString longName = QString("Hydraulic pressure ").repeated(4) + "end";
        cell_->SetChannelName(longName);
        const QString shown = cell_->ChannelName();
        // The shown name keeps equal numbers of characters from the start and the end around three
        // dots, and must fit in NameWidth - 3.
        const qsizetype dots = shown.indexOf("...");
        QVERIFY(dots > 0);
        const QString beginning = shown.left(dots);
        const QString end = shown.mid(dots + 3);
        QCOMPARE(beginning.size(), end.size());
        QVERIFY(longName.startsWith(beginning));
        QVERIFY(longName.endsWith(end));
        QVERIFY(cell_->fontMetrics().horizontalAdvance(shown) < cell_->NameWidth() - 3);
    }

    void ShowValueForgetsTheStatus()
    {
        cell_->SetDeclared(true);
        cell_->SetStatus(csError);
        cell_->SetShowValue(true);
        // Switching the value box on or off drops any status, whatever it was.
        QCOMPARE(cell_->Status(), csNone);
        cell_->SetStatus(csOK);
        cell_->SetShowValue(false);
        QCOMPARE(cell_->Status(), csNone);
    }

    void SettersRepaintOnlyTheirArea()
    {
        cell_->SetDeclared(true);
        cell_->SetShowValue(true);
        // Lets the repaints caused by the setup happen before the recorder starts, so they are not
        // counted.
        QTest::qWait(20);
        TPaintRecorder recorder(cell_);
        const TChannelCellLayout layout = cell_->Layout();
        // ValueArea is clipped to the cell before the painted region is compared with it.
        const QRect valueArea = ToRect(layout.ValueArea()).intersected(cell_->rect());
        const QRect nameBox = ToRect(layout.NameBox());

        cell_->SetValue("12.50");
        // QTRY_VERIFY keeps processing events until a paint has arrived, since the repaint is
        // delivered later rather than during the setter.
        QTRY_VERIFY(recorder.paints > 0);
        QVERIFY(valueArea.contains(recorder.painted.boundingRect()));

        recorder.painted = {};
        recorder.paints = 0;
        // A status change repaints within the value area, the same as a value change.
        cell_->SetStatus(csWarning);
        QTRY_VERIFY(recorder.paints > 0);
        QVERIFY(valueArea.contains(recorder.painted.boundingRect()));

        recorder.painted = {};
        recorder.paints = 0;
        cell_->SetChannelName("Speed");
        QTRY_VERIFY(recorder.paints > 0);
        QVERIFY(nameBox.contains(recorder.painted.boundingRect()));

        // Nothing changed, nothing painted.
        recorder.paints = 0;
        // Setting each property to the value it already holds must schedule no repaint; the 50 ms
        // wait gives any such paint time to arrive.
        cell_->SetValue("12.50");
        cell_->SetStatus(csWarning);
        cell_->SetShowValue(true);
        cell_->SetChannelName("Speed");
        QTest::qWait(50);
        QCOMPARE(recorder.paints, 0);
    }

    void EmptyCellAnswersOnlyInItsIndexBox_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("right of the picture") << int(taRightJustify);
        QTest::newRow("left of the picture") << int(taLeftJustify);
    }

    void EmptyCellAnswersOnlyInItsIndexBox()
    {
        QFETCH(int, side);
        cell_->SetSide(TLeftRight(side));
        TCellEvents events(*cell_);
        const TChannelCellLayout layout = cell_->Layout();
        // An empty cell ignores its name and value areas: no click, no name press and no focus.
        // OnMouseDown is still reported for both presses.
        Click(cell_, layout.NameBox().Left + 10);
        Click(cell_, layout.ValueBox().Left + 10);
        QCOMPARE(events.nameClicks, 0);
        QVERIFY(events.nameDowns.empty());
        QVERIFY(!cell_->hasFocus());
        QCOMPARE(events.mouseDowns, 2);

        // In the index box even the right button gives a name press, a name click and focus.
        Click(cell_, layout.IndexBox().Left + 5, Qt::RightButton);
        QCOMPARE(events.nameClicks, 1);
        QCOMPARE(events.nameDowns.size(), size_t(1));
        QCOMPARE(events.nameDowns[0].button, Qt::RightButton);
        QVERIFY(cell_->hasFocus());
    }

    void DeclaredCellClicks_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("right of the picture") << int(taRightJustify);
        QTest::newRow("left of the picture") << int(taLeftJustify);
    }

    void DeclaredCellClicks()
    {
        QFETCH(int, side);
        cell_->SetSide(TLeftRight(side));
        cell_->SetDeclared(true);
        TCellEvents events(*cell_);
        const TChannelCellLayout layout = cell_->Layout();

        // Beyond the status square of a cell without value box nothing happens.
        const TCellRect square = layout.StatusSquare(false);
        // Five pixels past the square's outer side, to the right or left by side, lies outside
        // every zone while there is no value box.
        const int beyond = side == taRightJustify ? square.Right + 5 : square.Left - 5;
        Click(cell_, beyond);
        QCOMPARE(events.nameClicks + events.valueClicks, 0);
        QVERIFY(!cell_->hasFocus());

        // A left click inside the square is a value click and takes focus without a name press.
        Click(cell_, square.Left + 7);
        QCOMPARE(events.valueClicks, 1);
        QVERIFY(cell_->hasFocus());
        QVERIFY(events.nameDowns.empty());

        // A press with Control is reported with both the button and the key in its shift state.
        Press(cell_, layout.NameBox().Left + 20, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(events.nameDowns.size(), size_t(1));
        QCOMPARE(events.nameDowns[0].button, Qt::LeftButton);
        QVERIFY(events.nameDowns[0].shift.IsExactly(Qt::LeftButton, Qt::ControlModifier));
        Release(cell_, layout.NameBox().Left + 20);
        QCOMPARE(events.nameClicks, 1);

        // Only the left button clicks a declared cell.
        Click(cell_, layout.IndexBox().Left + 5, Qt::RightButton);
        QCOMPARE(events.nameClicks, 1);
        // The right press on the index box is still reported as a name press, just not as a click.
        QCOMPARE(events.nameDowns.size(), size_t(2));

        // With the value box shown the same x lies inside it, so the click now counts as a value
        // click.
        cell_->SetShowValue(true);
        Click(cell_, beyond);
        QCOMPARE(events.valueClicks, 2);
    }

    void DoubleClick()
    {
        cell_->SetDeclared(true);
        TCellEvents events(*cell_);
        const int x = cell_->Layout().NameBox().Left + 20;
        Click(cell_, x);
        // Qt delivers a double click as press, release, double-click press, release. The
        // double-click press is reported as a second name press carrying the Double flag, which
        // makes IsExactly fail.
        SendMouse(cell_, QEvent::MouseButtonDblClick, QPoint(x, 5), Qt::LeftButton, Qt::LeftButton);
        Release(cell_, x);
        QCOMPARE(events.dblClicks, 1);
        QCOMPARE(events.nameDowns.size(), size_t(2));
        QVERIFY(events.nameDowns[1].shift.Double);
        QVERIFY(!events.nameDowns[1].shift.IsExactly(Qt::LeftButton));
    }

    void HintsFollowTheMouse()
    {
        cell_->SetHintIndex("GJA-A1, Voltage in C (Pin C1:4)");
        cell_->SetHintName("Pressure [bar]");
        cell_->SetHintValue("OK");
        const TChannelCellLayout layout = cell_->Layout();
        // x 5 lies in the index box.
        const int index = 5, name = layout.NameBox().Left + 20, value = layout.ValueBox().Left + 10;
        // A move with no button held is what updates the tooltip; the lambda then returns the
        // tooltip.
        auto hintAt = [this](int x) {
            SendMouse(cell_, QEvent::MouseMove, QPoint(x, 5), Qt::NoButton, Qt::NoButton);
            return cell_->toolTip();
        };
        // The index hint shows on an empty cell too, the name hint only once declared, and the
        // value hint only with the value box shown.
        QCOMPARE(hintAt(index), cell_->HintIndex());
        QCOMPARE(hintAt(name), QString());
        cell_->SetDeclared(true);
        QCOMPARE(hintAt(name), cell_->HintName());
        QCOMPARE(hintAt(value), QString());
        cell_->SetShowValue(true);
        QCOMPARE(hintAt(value), cell_->HintValue());
    }

    void DragStartsAfterTheThreshold()
    {
        source_->SetDeclared(true);
        TCellEvents events(*source_);
        // The drag is only armed from the name-press handler, for an exact left press, with
        // BeginDrag(false, 5). The moves below show 5 acting as the distance needed.
        connect(source_, &TChannelControl::OnNameMouseDown,
                [](TChannelControl* cell, Qt::MouseButton, TShiftState shift, int, int) {
                    if (shift.IsExactly(Qt::LeftButton))
                        cell->BeginDrag(false, 5);
                });
        const int x = source_->Layout().NameBox().Left + 20;
        Press(source_, x);
        QVERIFY(source_->DragPending());
        // (4, 4) from the press point stays below the distance on both axes, while the later (5,
        // 0) reaches it and starts the drag.
        SendMouse(source_, QEvent::MouseMove, QPoint(x + 4, 9), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(events.dragStarts, 0);
        SendMouse(source_, QEvent::MouseMove, QPoint(x + 5, 5), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(events.dragStarts, 1);
        QVERIFY(!source_->DragPending());

        // Released before the mouse went far enough: a click, no drag.
        Press(source_, x);
        SendMouse(source_, QEvent::MouseMove, QPoint(x + 2, 5), Qt::NoButton, Qt::LeftButton);
        // The release cancels the pending drag and counts as a name click, so a later move with
        // the button held starts nothing.
        Release(source_, x + 2);
        QVERIFY(!source_->DragPending());
        QCOMPARE(events.nameClicks, 1);
        SendMouse(source_, QEvent::MouseMove, QPoint(x + 20, 5), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(events.dragStarts, 1);

        // A right press starts nothing here.
        Press(source_, x, Qt::RightButton);
        // The handler only arms on an exact left press, so a right press leaves nothing pending.
        QVERIFY(!source_->DragPending());

        // BeginDrag(true) starts the drag at once, without waiting for movement.
        source_->BeginDrag(true);
        QCOMPARE(events.dragStarts, 2);
    }

    void DragShowsTheProgramsMoveAndCopyCursors()
    {
        LoadDragCursors();
        const QPixmap move = DragCursorPicture(crDragMove);
        const QPixmap copy = DragCursorPicture(crDragCopy);
        QVERIFY(!move.isNull());
        QVERIFY(!copy.isNull());
        QVERIFY(move.toImage() != copy.toImage());
        // Only crDragMove and crDragCopy have pictures; 0 and 3 give null pixmaps.
        QVERIFY(DragCursorPicture(0).isNull());
        QVERIFY(DragCursorPicture(3).isNull());
        // The arrow's tip is the picture's centre, where a drag puts the mouse.
        const QImage image = move.toImage();
        QCOMPARE(QColor(image.pixel(move.width() / 2, move.height() / 2)), QColor(Qt::black));
        QCOMPARE(qAlpha(image.pixel(move.width() / 2 - 1, move.height() / 2 - 1)), 0);

        QPixmap movePicture;
        QPixmap copyPicture;
        // When OnStartDrag fires, the cell already owns a QDrag child; its move and copy cursors
        // are read back here.
        connect(source_, &TChannelControl::OnStartDrag, this, [&](TChannelControl* cell) {
            const QList<QDrag*> drags = cell->findChildren<QDrag*>();
            QVERIFY(!drags.isEmpty());
            movePicture = drags.back()->dragCursor(Qt::MoveAction);
            copyPicture = drags.back()->dragCursor(Qt::CopyAction);
        });
        source_->BeginDrag(true);
        // Equal cache keys show the drag uses the very pixmaps DragCursorPicture returns.
        QCOMPARE(movePicture.cacheKey(), move.cacheKey());
        QCOMPARE(copyPicture.cacheKey(), copy.cacheKey());
    }

    void AutomaticDragModeWaitsForTheMouse()
    {
        // In automatic mode a left press arms a drag without any handler, and a 5-pixel move
        // starts it.
        source_->SetDragMode(dmAutomatic);
        TCellEvents events(*source_);
        Press(source_, 5);
        QVERIFY(source_->DragPending());
        SendMouse(source_, QEvent::MouseMove, QPoint(5, 10), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(events.dragStarts, 1);
    }

    void PopupMenuOpensOnRequest()
    {
        QMenu menu;
        menu.addAction("Properties");
        cell_->SetPopupMenu(&menu);
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), cell_->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(cell_, &request);
        // QTRY_VERIFY keeps processing events until the popup menu is visible or the wait runs
        // out.
        QTRY_VERIFY(menu.isVisible());
        menu.close();
    }

    void DropTargetHighlightsWhileAccepted()
    {
        cell_->SetDeclared(true);
        struct Call { QObject* source; TDragState state; };
        std::vector<Call> calls;
        std::vector<QObject*> drops;
        // The handler records every call with its state, and accepts only another channel cell as
        // source.
        connect(cell_, &TChannelControl::OnDragOver,
                [&calls](TChannelControl* target, QObject* source, int, int, TDragState state, bool& accept) {
                    calls.push_back({source, state});
                    // qobject_cast yields null for a source of another type, so such sources are
                    // refused.
                    accept = source != target && qobject_cast<TChannelControl*>(source) != nullptr;
                });
        connect(cell_, &TChannelControl::OnDragDrop,
                [&drops](TChannelControl*, QObject* source, int, int) { drops.push_back(source); });

        // With the source's drag cursor set to 2, the enter is answered with CopyAction although
        // move was also offered.
        source_->SetDragCursor(2);
        TChannelDragData data(source_);
        const QPoint at(50, 5);
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell_, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        // An accepted enter highlights the target until the drag leaves.
        QVERIFY(cell_->HighLighted());
        QDragMoveEvent move(at + QPoint(3, 0), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell_, &move);
        QVERIFY(move.isAccepted());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(cell_, &leave);
        QVERIFY(!cell_->HighLighted());
        // Enter, move and leave each reach the handler once, in that order, and the leave still
        // passes the source.
        QCOMPARE(calls.size(), size_t(3));
        QCOMPARE(calls[0].state, dsDragEnter);
        QCOMPARE(calls[1].state, dsDragMove);
        QCOMPARE(calls[2].state, dsDragLeave);
        QCOMPARE(calls[2].source, static_cast<QObject*>(source_));

        // Dropped: the drag leaves the cell first, then the drop is reported.
        calls.clear();
        QDragEnterEvent again(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell_, &again);
        QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell_, &drop);
        QVERIFY(drop.isAccepted());
        // After the drop the highlight is gone, and the drop handler gets the dragged cell as its
        // source.
        QVERIFY(!cell_->HighLighted());
        QCOMPARE(calls.back().state, dsDragLeave);
        QCOMPARE(drops.size(), size_t(1));
        QCOMPARE(drops[0], static_cast<QObject*>(source_));

        // The handler refuses the cell itself and foreign data.
        TChannelDragData own(cell_);
        QDragEnterEvent self(at, Qt::MoveAction, &own, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell_, &self);
        // The handler refuses the cell as its own source, so no highlight appears.
        QVERIFY(!self.isAccepted());
        QVERIFY(!cell_->HighLighted());
        QMimeData text;
        text.setText("Oil");
        QDragEnterEvent foreign(at, Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell_, &foreign);
        QVERIFY(!foreign.isAccepted());
        // For plain text data the handler receives a null source.
        QCOMPARE(calls.back().source, nullptr);
    }

    void WithoutHandlerNoDropIsAccepted()
    {
        // cell_ has no OnDragOver connection in this test, so nothing accepts the enter.
        TChannelDragData data(source_);
        QDragEnterEvent enter(QPoint(50, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell_, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!cell_->HighLighted());
    }

    void ShowsTheContentThePageGives()
    {
        // ShowSlot sets the index hint and the internal flag of an empty slot.
        cell_->ShowSlot({"Nuv-A0, Digital in G", true});
        QCOMPARE(cell_->HintIndex(), QString("Nuv-A0, Digital in G"));
        QVERIFY(cell_->Internal());
        cell_->SetStatus(csError);
        TChannelCellContent content;
        content.Declared = true;
        content.ChannelName = "Pump";
        content.HintName = "Pump";
        content.Value = "High";
        content.ShowValue = false;
        // ShowContent replaces what the cell shows; the status set just before comes back as
        // csNone.
        cell_->ShowContent(content);
        QVERIFY(cell_->Declared());
        QCOMPARE(cell_->ChannelName(), QString("Pump"));
        QCOMPARE(cell_->Value(), QString("High"));
        QCOMPARE(cell_->Status(), csNone);
        // A default-built content leaves the cell undeclared.
        cell_->ShowContent(TChannelCellContent{});
        QVERIFY(!cell_->Declared());
    }

private:
    // Owns the form; the three widget pointers below are its children and are deleted with it in
    // cleanup.
    std::unique_ptr<QWidget> form_;
    QWidget* other_ = nullptr;
    TChannelControl* cell_ = nullptr;
    TChannelControl* source_ = nullptr;
};

QTEST_MAIN(ChannelControlTest)
#include "ChannelControlTest.moc"
