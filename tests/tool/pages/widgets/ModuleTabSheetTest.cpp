// A module page: its views and cells, focus and the current channel, and
// moving, copying and swapping channels by dropping one cell on another.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/MaxChannels.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "desktop/CanvasPanel.h"
#include "tool/controls/ChannelControl.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/PopupModuleId.h"

#include "ToolTestEnvironment.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace vexa;

namespace {

constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);

TChannel* Add(TApplInfo& appl, uint8_t kind, TModuleId module, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(module);
    channel->ModuleNumber = ModuleIdNumber(module);
    channel->Number = number;
    channel->Name1 = name;
    return appl.AddChannel(std::move(channel));
}

void PressName(TChannelControl* cell, Qt::MouseButton button, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPoint at(cell->Layout().NameBox().Left + 3, 5);
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(cell->mapToGlobal(at)), button, button, keys);
    QCoreApplication::sendEvent(cell, &event);
}

// A current output's name as cells and questions show it: with its unit.
QString Shown(const std::string& name)
{
    TChannel channel(ctCOUT);
    channel.Name1 = name;
    return QString::fromStdString(channel.GetDisplayName());
}

void Drop(TChannelControl* source, TChannelControl* target)
{
    emit target->OnDragDrop(target, source, 5, 5);
}

} // namespace

// Every test starts from the application built in init: GJA has current outputs 0 and 3 and
// voltage input 1, and HVQ has MAC 2.
class ModuleTabSheetTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        appl_->AddModule(HvqId);
        appl_->AddModule(GjaId);
        Add(*appl_, ctCOUT, GjaId, 0, "Boom up");
        Add(*appl_, ctCOUT, GjaId, 3, "Boom down");
        Add(*appl_, ctVIN, GjaId, 1, "Level");
        Add(*appl_, ctMAC, HvqId, 2, "Sum");
        // Saved and Sent start out true, so a test can see an edit clear Saved.
        appl_->Saved = true;
        appl_->Sent = true;
        current_ = NoChannelId;
        InstallUserInteraction(&user_);
        user_.shown.clear();
        user_.answers.clear();
    }
    void cleanup()
    {
        // The sheet is dropped first and the interaction uninstalled after it; user_ is a member
        // and stays for the next test, which is why init clears its records.
        sheet_.reset();
        InstallUserInteraction(nullptr);
    }

    void GjaPageShowsAllChannelsInTwoColumns()
    {
        // A new sheet has no body until BuildModulePage runs, but its caption is already the
        // module's designation.
        TModuleTabSheet& sheet = Sheet(GjaId);
        QCOMPARE(sheet.Caption(), QString::fromStdString(appl_->FindModule(GjaId)->GetDesignation()));
        QVERIFY(!sheet.HasBody());
        sheet.BuildModulePage();
        QVERIFY(sheet.HasBody());
        QCOMPARE(sheet.ViewTabSet()->Tabs().Count(), 1);

        const TCanvasPanel* picture = sheet.BlockPicture();
        TChannelControl* boomUp = sheet.Cell(ctCOUT, 0);
        QVERIFY(boomUp);
        // Channel numbers map to index names: number 0 shows "A1" and number 11 shows "F2".
        QCOMPARE(boomUp->IndexName(), QString("A1"));
        QCOMPARE(sheet.Cell(ctCOUT, 11)->IndexName(), QString("F2"));
        QVERIFY(boomUp->Declared());
        QCOMPARE(boomUp->ChannelName(), Shown("Boom up"));
        QVERIFY(!sheet.Cell(ctCOUT, 1)->Declared());
        // CellId rebuilds the channel id from the cell's kind, the module type, the module number
        // and the channel number.
        QCOMPARE(TModuleTabSheet::CellId(boomUp), MakeChannelId(ctCOUT, mtGJA, 1, 0));
        // Outputs hang off the right edge, inputs off the left, 40 pixels deep.
        QCOMPARE(boomUp->x(), picture->x() + picture->width() - 40);
        QCOMPARE(boomUp->Side(), taRightJustify);
        TChannelControl* level = sheet.Cell(ctVIN, 1);
        QCOMPARE(level->x() + level->width(), picture->x() + 40);
        QCOMPARE(level->Side(), taLeftJustify);
        QVERIFY(level->Declared());
        // Kinds of no view have no cells.
        QVERIFY(!sheet.Cell(ctFP, 0));

        // A caption cut to share its row with another keeps its whole text as its hint.
        QStringList labels;
        // A cut caption keeps its whole text as the tooltip, so the tooltip is used when it is
        // present and the label text otherwise; ampersands are removed because menu captions carry
        // mnemonic marks.
        for (const QLabel* label : picture->findChildren<QLabel*>())
            labels << (label->toolTip().isEmpty() ? label->text() : label->toolTip()).remove(QLatin1Char('&'));
        for (uint8_t kind : {ctVIN, ctFIN, ctMDGN, ctCOUT, ctDOUT})
            QVERIFY2(labels.contains(QString(ChannelKindMenuCaptions[kind]).remove(QLatin1Char('&'))),
                     ChannelKindMenuCaptions[kind]);
        // Exactly five captions, one for each kind the GJA picture shows and none for any other
        // kind.
        QCOMPARE(labels.size(), 5);

        // Freeing the body deletes the cells, so Cell returns null again.
        sheet.FreeModulePage();
        QVERIFY(!sheet.HasBody());
        QVERIFY(!sheet.Cell(ctCOUT, 0));
    }

    void PairedOutputsAreMarkedOnThePicture()
    {
        TModuleTabSheet& sheet = Sheet(GjaId);
        sheet.BuildModulePage();
        TCanvasPanel* picture = sheet.BlockPicture();
        const QImage image = picture->grab().toImage();
        // The grab starts at the picture's top left, so a cell's bottom edge is moved into picture
        // coordinates by subtracting the picture's y.
        const auto rowOf = [picture](const TChannelControl* cell) { return cell->geometry().bottom() - picture->y(); };
        // The point lies ten pixels into the 40-pixel strip where the output cells overlap the
        // picture.
        const int x = picture->width() - 40 + 10;
        // A teal line under the first cell of each pair, none under the second.
        QCOMPARE(image.pixelColor(x, rowOf(sheet.Cell(ctCOUT, 0))), QColor(0x00, 0x80, 0x80));
        QCOMPARE(image.pixelColor(x, rowOf(sheet.Cell(ctDOUT, 2))), QColor(0x00, 0x80, 0x80));
        // COUT 1 is the second cell of its pair, so that row shows the light yellow background and
        // no teal line.
        QCOMPARE(image.pixelColor(x, rowOf(sheet.Cell(ctCOUT, 1))), QColor(0xFF, 0xFF, 0x80));
    }

    void FocusSwitchesToTheViewOfTheKind()
    {
        // HVQ opens on view 0, which has FP cells up to number 63 and no MAC cells.
        TModuleTabSheet& sheet = Sheet(HvqId);
        Show(sheet);
        sheet.BuildModulePage();
        QCOMPARE(sheet.ViewTabSet()->TabIndex(), 0);
        QVERIFY(sheet.Cell(ctFP, 63));
        QVERIFY(!sheet.Cell(ctMAC, 2));

        const TChannelId sum = MakeChannelId(ctMAC, mtHVQ, 0, 2);
        QSignalSpy changes(&sheet, &TModuleTabSheet::CurrentChannelChanged);
        // Focusing a channel of another view must first switch to view 2, then focus the cell, set
        // current_ and LastChannelId, and emit CurrentChannelChanged.
        sheet.FocusChannelControl(sum);
        QCOMPARE(sheet.ViewTabSet()->TabIndex(), 2);
        QVERIFY(!sheet.Cell(ctFP, 0));
        QTRY_VERIFY(sheet.Cell(ctMAC, 2)->hasFocus());
        QCOMPARE(current_, sum);
        QCOMPARE(sheet.LastChannelId, sum);
        QVERIFY(!changes.isEmpty());

        // Going to a cell of another view while a cell has the focus: on the
        // way no cell of the view being freed becomes current.
        QSignalSpy visits(&sheet, &TModuleTabSheet::CurrentChannelChanged);
        const TChannelId flash = MakeChannelId(ctFP, mtHVQ, 0, 5);
        sheet.FocusChannelControl(flash);
        QCOMPARE(sheet.ViewTabSet()->TabIndex(), 0);
        QTRY_VERIFY(sheet.Cell(ctFP, 5)->hasFocus());
        QCOMPARE(current_, flash);
        // Each signal sent while the view changes may carry only NoChannelId or the target, never
        // MAC 2 from the view being freed.
        for (const QList<QVariant>& visit : visits) {
            const TChannelId id = visit.at(0).toInt();
            QVERIFY(id == NoChannelId || id == flash);
        }

        // A kind no view shows changes nothing.
        sheet.FocusChannelControl(MakeChannelId(ctVIN, mtHVQ, 0, 0));
        QCOMPARE(sheet.ViewTabSet()->TabIndex(), 0);

        // Shown again, the page opens on the view of its last channel.
        sheet.FreeModulePage();
        // LastChannelId decides which view a rebuilt body opens on: setting it to the MAC channel
        // before rebuilding brings back view 2.
        sheet.LastChannelId = sum;
        sheet.BuildModulePage();
        QCOMPARE(sheet.ViewTabSet()->TabIndex(), 2);
    }

    void OnlyLeftOrCtrlLeftOnADeclaredCellStartsADrag()
    {
        TModuleTabSheet& sheet = Sheet(GjaId);
        sheet.BuildModulePage();
        TChannelControl* declared = sheet.Cell(ctCOUT, 0);
        // The right button and Shift+Left start no drag; Ctrl+Left starts one with cursor 2 and a
        // plain Left with cursor 1; a press on an undeclared cell starts none.
        PressName(declared, Qt::RightButton);
        QVERIFY(!declared->DragPending());
        PressName(declared, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(!declared->DragPending());
        PressName(declared, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(declared->DragPending());
        QCOMPARE(declared->DragCursor(), 2);
        PressName(declared, Qt::LeftButton);
        QCOMPARE(declared->DragCursor(), 1);
        TChannelControl* empty = sheet.Cell(ctCOUT, 1);
        PressName(empty, Qt::LeftButton);
        QVERIFY(!empty->DragPending());
    }

    void DropsAreTakenOnlyFromCellsOfTheSameKind()
    {
        TModuleTabSheet& sheet = Sheet(GjaId);
        sheet.BuildModulePage();
        TChannelControl* target = sheet.Cell(ctCOUT, 1);
        // Emits the drag-over signal and returns the accept flag the sheet sets; the flag starts
        // false, so a source the handler ignores stays refused.
        const auto accepts = [target](QObject* source) {
            bool accept = false;
            emit target->OnDragOver(target, source, 1, 1, dsDragMove, accept);
            return accept;
        };
        // Drops are accepted only from a different cell of the same kind; a cell of another kind,
        // the target itself and an object that is not a cell are all refused.
        QVERIFY(accepts(sheet.Cell(ctCOUT, 0)));
        QVERIFY(!accepts(sheet.Cell(ctDOUT, 0)));
        QVERIFY(!accepts(target));
        QVERIFY(!accepts(&sheet));
    }

    void DroppingOnAnEmptyCellMovesAfterConfirmation()
    {
        TModuleTabSheet& sheet = Sheet(GjaId);
        Show(sheet);
        sheet.BuildModulePage();
        QSignalSpy changed(&sheet, &TModuleTabSheet::ChannelAdded);
        QSignalSpy removed(&sheet, &TModuleTabSheet::ChannelRemoved);
        TChannelControl* source = sheet.Cell(ctCOUT, 0);
        TChannelControl* target = sheet.Cell(ctCOUT, 4);
        PressName(source, Qt::LeftButton);

        // Answering No leaves the source declared and adds no channel, though the question is
        // still asked and recorded.
        user_.answers = {mrNo};
        Drop(source, target);
        QCOMPARE(user_.shown.size(), size_t{1});
        QCOMPARE(user_.shown[0].text, "Do you want to move channel \"" + Shown("Boom up").toStdString() + "\"?");
        QVERIFY(source->Declared());
        QCOMPARE(changed.size(), 0);

        user_.answers = {mrYes};
        Drop(source, target);
        QVERIFY(!source->Declared());
        QVERIFY(target->Declared());
        QCOMPARE(target->ChannelName(), Shown("Boom up"));
        QVERIFY(appl_->FindChannel(TModuleTabSheet::CellId(target)));
        // A confirmed move marks the application as not saved.
        QVERIFY(!appl_->Saved);
        // The channel left the source cell and came into the target cell.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).value<TChannelControl*>(), source);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<TChannelControl*>(), target);
        QTRY_VERIFY(target->hasFocus());
        QCOMPARE(current_, TModuleTabSheet::CellId(target));
    }

    void CtrlDropCopiesAndPlainDropOnADeclaredCellSwaps()
    {
        TModuleTabSheet& sheet = Sheet(GjaId);
        sheet.BuildModulePage();
        TChannelControl* boomUp = sheet.Cell(ctCOUT, 0);
        TChannelControl* boomDown = sheet.Cell(ctCOUT, 3);

        // The Ctrl press makes the next drop a copy: the target gets "Copy of Boom up" as its hint
        // name and the source keeps its own name.
        PressName(boomUp, Qt::LeftButton, Qt::ControlModifier);
        user_.answers = {mrYes};
        Drop(boomUp, sheet.Cell(ctCOUT, 5));
        QCOMPARE(user_.shown.back().text, "Do you want to copy channel \"" + Shown("Boom up").toStdString() + "\"?");
        QCOMPARE(sheet.Cell(ctCOUT, 5)->HintName(), Shown("Copy of Boom up"));
        QCOMPARE(boomUp->ChannelName(), Shown("Boom up"));

        // A plain press before the drop turns it back into a non-copy, and onto a declared target
        // that is a swap.
        PressName(boomUp, Qt::LeftButton);
        QSignalSpy added(&sheet, &TModuleTabSheet::ChannelAdded);
        QSignalSpy removed(&sheet, &TModuleTabSheet::ChannelRemoved);
        user_.answers = {mrYes};
        Drop(boomUp, boomDown);
        // Both cells hold a channel that came into them; none left.
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.at(0).at(0).value<TChannelControl*>(), boomUp);
        QCOMPARE(added.at(1).at(0).value<TChannelControl*>(), boomDown);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(user_.shown.back().text, "Do you want channels \"" + Shown("Boom up").toStdString() + "\" and \"" +
                                                 Shown("Boom down").toStdString() + "\" to switch places?");
        QCOMPARE(boomUp->ChannelName(), Shown("Boom down"));
        QCOMPARE(boomDown->ChannelName(), Shown("Boom up"));
        // The four channels from init plus the one copy make five; the swap adds none.
        QCOMPARE(appl_->GetChannelCount(), size_t{5});
    }

    void BlockPictureAndViewTabsBelongToThePage()
    {
        TModuleTabSheet& sheet = Sheet(GjaId);
        QFont font = sheet.font();
        // A larger font makes it visible that the view tab set takes the page's font and not the
        // default one.
        font.setPointSize(font.pointSize() + 3);
        sheet.setFont(font);
        QMenu popup;
        popup.addAction(QStringLiteral("&Remove module"));
        sheet.SetBlockPopupMenu(&popup);
        Show(sheet);
        sheet.BuildModulePage();
        QCOMPARE(sheet.ViewTabSet()->font(), sheet.font());

        // Any button pressed on the picture picks the page's module.
        PopupModuleId = -1;
        TCanvasPanel* picture = sheet.BlockPicture();
        QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QCOMPARE(PopupModuleId, GjaId);
        // PopupModuleId is a global, so it is reset before each press to keep a value left by the
        // previous press from passing the check.
        PopupModuleId = -1;
        QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
        QCOMPARE(PopupModuleId, GjaId);
        // Its popup menu is the one the page was given.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(30, 30), picture->mapToGlobal(QPoint(30, 30)));
        // The context menu request is sent straight to the picture and must open the menu given
        // through SetBlockPopupMenu.
        QCoreApplication::sendEvent(picture, &request);
        QTRY_VERIFY(popup.isVisible());
        popup.close();

        // The header's remove button picks the module too.
        PopupModuleId = -1;
        QTest::mouseClick(sheet.RemoveButton(), Qt::LeftButton);
        QCOMPARE(PopupModuleId, GjaId);
    }

    void APageWhoseModuleIsGoneShowsAnError()
    {
        TModuleTabSheet& sheet = Sheet(GjaId);
        sheet.BuildModulePage();
        // While the module exists, the header shows its full caption for index 0.
        QCOMPARE(sheet.HeaderText(), QString::fromStdString(appl_->FindModule(GjaId)->GetFullCaptionFor(0)));
        appl_->RemoveModule(appl_->FindModule(GjaId));
        // Refilling the cells after the module was removed turns the caption into "!" and the
        // header into "E R R O R !".
        sheet.FillChannelControls();
        QCOMPARE(sheet.Caption(), QString("!"));
        QCOMPARE(sheet.HeaderText(), QString("E R R O R !"));
    }

private:
    TModuleTabSheet& Sheet(TModuleId id)
    {
        // Each call replaces the previous sheet, so only one sheet lives at a time; it shares
        // appl_ and current_ with the test.
        sheet_ = std::make_unique<TModuleTabSheet>(nullptr, *appl_, id, current_);
        sheet_->resize(800, 600);
        return *sheet_;
    }
    // Focus checks need an active window, so this shows the widget, activates it and waits until
    // it is active.
    static void Show(QWidget& widget)
    {
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }

    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TModuleTabSheet> sheet_;
    TChannelId current_ = NoChannelId;
    // Gives the answers queued in answers and records each question asked in shown; it is
    // installed in init and removed in cleanup.
    test::ScriptedInteraction user_;
};

QTEST_MAIN(ModuleTabSheetTest)
#include "ModuleTabSheetTest.moc"
