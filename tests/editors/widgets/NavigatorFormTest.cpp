// The navigator window on its own: it does nothing while hidden, draws a red
// line for an input that sorts after the channel, the loop above the centre
// label for a channel that uses itself, stores its place under "NavForm" as
// it hides, and a double click on the centre shows the channel editor.

#include "FontRows.h"
#include "editors/NavigatorForm.h"
#include "editors/NavigatorHost.h"
#include "editors/NavigatorLayout.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;

namespace {

class TestNavigatorHost : public TNavigatorHost {
public:
    TestNavigatorHost() : settings_(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat) {}
    TChannel* GetCurrentChannel() const override { return current; }
    void GoToChannel(TChannelId id) override { goneTo.push_back(id); }
    void ShowChannelEditor() override { ++editorShown; }
    void SetNavigatorButtonHint(const QString& text) override { hint = text; }
    void ToolWindowActivated(int toolWindow) override { activeToolWindow = toolWindow; }
    QSettings& Settings() const override { return settings_; }

    TChannel* current = nullptr;
    std::vector<TChannelId> goneTo;
    int editorShown = 0;
    QString hint;
    int activeToolWindow = 0;

private:
    QTemporaryDir dir_;
    mutable QSettings settings_;
};

TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
    return appl.AddChannel(std::move(channel));
}

QImage Canvas(TNavigatorForm& form) { return form.Scroller()->widget()->grab().toImage(); }

} // namespace

class NavigatorFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TApplInfo> appl_;

private slots:
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        SetCurrentApplInfo(appl_.get());
    }
    void cleanup()
    {
        SetCurrentApplInfo(nullptr);
        appl_.reset();
    }

    void hiddenItIgnoresChannels_data() { test::AddFontRows(); }
    void hiddenItIgnoresChannels()
    {
        const test::RowFont font;
        TChannel* channel = Add(*appl_, ctMEM, 1);
        TestNavigatorHost host;
        TNavigatorForm form(host, nullptr, false);
        // Without stored sizes: 300 high, at least 600 wide and wide enough
        // for both side columns (8 H each), the centre label (10 H), the two
        // gaps of 40 and the margins of 35 with the program's font.
        QCOMPARE(form.height(), 300);
        QVERIFY(form.width() >= 600);
        const int h = NavigatorLabelHeight(QFontMetrics(form.font()).height());
        form.show();
        QVERIFY(form.Scroller()->viewport()->width() >= 2 * 35 + 2 * 40 + 26 * h);
        form.hide();
        form.ShowChannel(channel);
        QCOMPARE(form.ChannelId(), NoChannelId);
        host.current = channel;
        form.show();
        QCOMPARE(form.ChannelId(), channel->GetId());
        QCOMPARE(host.hint, QString("Hide navigator"));
        form.move(30, 40);
        form.hide();
        QCOMPARE(host.hint, QString("Show navigator"));
        QCOMPARE(host.Settings().value("NavForm/Width").toInt(), form.width());
        QCOMPARE(host.Settings().value("NavForm/Height").toInt(), 300);
        QVERIFY(host.Settings().contains("NavForm/Top"));
    }

    void laterInputIsJoinedByARedLine()
    {
        TChannel* channel = Add(*appl_, ctMEM, 1);
        TChannel* later = Add(*appl_, ctMEM, 9);
        channel->ChannelRef2 = later->GetId();
        TestNavigatorHost host;
        host.current = channel;
        TNavigatorForm form(host, nullptr, false);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.InputLabels().size(), size_t(1));
        const QRect input = form.InputLabels().front()->geometry();
        const QRect centre = form.CenterLabel()->geometry();
        QCOMPARE(centre.top() + centre.height() / 2, input.top() + input.height() / 2);
        const QPoint middle((input.right() + centre.left()) / 2, input.top() + input.height() / 2);
        QCOMPARE(Canvas(form).pixelColor(middle), QColor(Qt::red));

        // An earlier input is joined in black.
        channel->ChannelRef2 = NoChannelId;
        later->ChannelRef2 = channel->GetId();
        host.current = later;
        form.ShowChannel(later);
        const QRect earlier = form.InputLabels().front()->geometry();
        const QPoint point((earlier.right() + centre.left()) / 2, earlier.top() + earlier.height() / 2);
        QCOMPARE(Canvas(form).pixelColor(point), QColor(Qt::black));
    }

    void selfUseDrawsTheLoop()
    {
        TChannel* dout = Add(*appl_, ctDOUT, 0);
        auto object = std::make_unique<TAnaObject>();
        object->InputChannel = dout->GetId();
        dout->List(0, 0).Objects.push_back(std::move(object));
        TestNavigatorHost host;
        host.current = dout;
        TNavigatorForm form(host, nullptr, false);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.InputLabels().empty());
        const QRect centre = form.CenterLabel()->geometry();
        const QImage canvas = Canvas(form);
        const int x = centre.left() + centre.width() / 2;
        // The top of the half circle, 40 pixels above the centre label.
        bool drawn = false;
        for (int dy = -1; dy <= 1; ++dy)
            drawn = drawn || canvas.pixelColor(x, centre.top() - 40 + dy) == QColor(Qt::black);
        QVERIFY(drawn);

        QTest::mouseDClick(form.CenterLabel(), Qt::LeftButton);
        QCOMPARE(host.editorShown, 1);
    }
};

QTEST_MAIN(NavigatorFormTest)
#include "NavigatorFormTest.moc"
