// The module pages of a page control: one per module after the fixed pages,
// a body only on the page shown, and going to a channel on another module.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/controls/ChannelControl.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace vexa;

namespace {

// init adds these in the order GJE, HVQ, GJA, so the HVQ, GJA, GJE page order checked later must
// come from the application's sorting and not from the order of insertion.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);
constexpr TModuleId GjeId = MakeModuleId(mtGJE, 2);

// Adds an unnamed channel of the given kind and number; the channel stores its module as separate
// type and number fields, taken back out of the module id.
void Add(TApplInfo& appl, uint8_t kind, TModuleId module, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(module);
    channel->ModuleNumber = ModuleIdNumber(module);
    channel->Number = number;
    appl.AddChannel(std::move(channel));
}

} // namespace

class ModulePageSetTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh application, tab widget and page set are made for each test, so pages built by one
    // test never reach the next.
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        for (TModuleId id : {GjeId, HvqId, GjaId})
            appl_->AddModule(id);
        Add(*appl_, ctMAC, HvqId, 1);
        Add(*appl_, ctCOUT, GjaId, 2);
        current_ = NoChannelId;
        // The two fixed tabs come first, and the 2 passed to TModulePageSet matches their count;
        // module pages are expected from index 2 on.
        pages_ = std::make_unique<QTabWidget>();
        pages_->addTab(new QWidget, QStringLiteral("System overview"));
        pages_->addTab(new QWidget, QStringLiteral("Graph"));
        // current_ is passed by reference, and the tests read it to see which channel the set made
        // current.
        set_ = std::make_unique<TModulePageSet>(*pages_, *appl_, current_, 2);
        pages_->resize(900, 700);
        pages_->show();
        pages_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pages_.get()));
    }
    void cleanup()
    {
        // The set goes before the tab widget it was built on, and the application it reads goes
        // last.
        set_.reset();
        pages_.reset();
        appl_.reset();
    }

    void OnePagePerModuleInModuleOrder()
    {
        set_->RebuildPages();
        // Two fixed pages plus one page per module gives 5; after GJE is removed a rebuild leaves
        // 4, the current index is back at 0, and PageOf no longer finds GJE.
        QCOMPARE(pages_->count(), 5);
        QCOMPARE(pages_->tabText(0), QString("System overview"));
        const TModuleId order[] = {HvqId, GjaId, GjeId};
        for (int i = 0; i < 3; ++i) {
            auto* page = qobject_cast<TModuleTabSheet*>(pages_->widget(2 + i));
            QVERIFY(page);
            QCOMPARE(page->Tag(), order[i]);
            QCOMPARE(pages_->tabText(2 + i), QString::fromStdString(appl_->FindModule(order[i])->GetDesignation()));
        }
        // Rebuilding replaces the pages and keeps the fixed ones.
        appl_->RemoveModule(appl_->FindModule(GjeId));
        set_->RebuildPages();
        QCOMPARE(pages_->count(), 4);
        QCOMPARE(pages_->currentIndex(), 0);
        QVERIFY(!set_->PageOf(GjeId));
    }

    void OnlyThePageShownHasABody()
    {
        set_->RebuildPages();
        TModuleTabSheet* hvq = set_->PageOf(HvqId);
        TModuleTabSheet* gja = set_->PageOf(GjaId);
        // Rebuilt pages start without bodies; showing a page builds its body and leaving it frees
        // the body again, so here only the page shown holds cells.
        QVERIFY(!hvq->HasBody() && !gja->HasBody());
        pages_->setCurrentWidget(hvq);
        QVERIFY(hvq->HasBody());
        pages_->setCurrentWidget(gja);
        QVERIFY(!hvq->HasBody());
        QVERIFY(gja->HasBody());
        pages_->setCurrentIndex(0);
        QVERIFY(!gja->HasBody());
    }

    void SelectChannelShowsItsPageViewAndCell()
    {
        set_->RebuildPages();
        // This is MAC channel 1 of HVQ module 0, added in init; selecting it must switch to the
        // HVQ page and its view tab 2, focus the cell and make the channel current.
        const TChannelId sum = MakeChannelId(ctMAC, mtHVQ, 0, 1);
        QVERIFY(set_->SelectChannel(sum));
        TModuleTabSheet* hvq = set_->PageOf(HvqId);
        QCOMPARE(pages_->currentWidget(), hvq);
        QCOMPARE(hvq->ViewTabSet()->TabIndex(), 2);
        QTRY_VERIFY(hvq->Cell(ctMAC, 1)->hasFocus());
        QCOMPARE(current_, sum);
        // The current channel again: nothing to do.
        QVERIFY(!set_->SelectChannel(sum));

        const TChannelId boom = MakeChannelId(ctCOUT, mtGJA, 1, 2);
        QVERIFY(set_->SelectChannel(boom));
        TModuleTabSheet* gja = set_->PageOf(GjaId);
        QCOMPARE(pages_->currentWidget(), gja);
        // Leaving the HVQ page frees its body, but the page keeps its last channel, so going back
        // to it restores view 2 and the focus on that cell.
        QVERIFY(!hvq->HasBody());
        QTRY_VERIFY(gja->Cell(ctCOUT, 2)->hasFocus());
        QCOMPARE(current_, boom);

        // Back on the first page, its last cell takes the focus again.
        pages_->setCurrentWidget(hvq);
        QCOMPARE(hvq->ViewTabSet()->TabIndex(), 2);
        QTRY_VERIFY(hvq->Cell(ctMAC, 1)->hasFocus());
    }

    void NoApplicationSelectsNothing()
    {
        TApplInfo empty;
        TModulePageSet set(*pages_, empty, current_, 2);
        // With no modules there is no page to go to, so SelectChannel returns false and current_
        // stays NoChannelId.
        QVERIFY(!set.SelectChannel(MakeChannelId(ctMAC, mtHVQ, 0, 1)));
        QCOMPARE(current_, NoChannelId);
    }

private:
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<QTabWidget> pages_;
    std::unique_ptr<TModulePageSet> set_;
    TChannelId current_ = NoChannelId;
};

QTEST_MAIN(ModulePageSetTest)
#include "ModulePageSetTest.moc"
