#pragma once
// TChannelDlg: the channel editor, the tool's non-modal window for the
// properties of one channel of the current application at a time. It never
// edits the channel itself: ShowChannel copies the channel into the edit
// buffer and loads the kind's pages from it; collecting validates the controls
// back into the buffer and compares it with the channel; applying copies the
// buffer back. It keeps the channel's id, not the channel, and looks it up
// again before every use. The main window is reached only through the host.

#include "model/ChannelEditorInterface.h"
#include "model/Identities.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace vexa {

class TApplInfo;
class TChannel;
class TChannelEditorHost;
class TCommonPropPage;
class TAnaObjectDlg;
class TDigObjectDlg;
class TFINPropPage;
class TFPPropPage;
class TVINPropPage;

// The channel editor; measuring reaches it through the editor interface.
class TChannelDlg : public QWidget, public TChannelEditorInterface {
    Q_OBJECT

public:
    // With alwaysOnTop the editor stays above owner (the main window); without,
    // it is a window of its own. The host must outlive the editor.
    TChannelDlg(TChannelEditorHost& host, QWidget* owner, bool alwaysOnTop);
    ~TChannelDlg() override;

    // Shows a channel (null: none). With askToApply, a visible editor first
    // collects its edit: false when that fails its checks (the editor keeps its
    // channel, the failing field focused); pending changes are offered to apply.
    bool ShowChannel(TChannel* channel, bool askToApply) override;
    // Validates the controls into the edit buffer and runs the change test.
    bool CollectPage();
    bool ResolveChannel();
    bool ApplyChanges();
    // Offers to apply, then hides; false when the edit failed its checks.
    bool CloseEditor();
    // The live value of the shown channel while the tool measures it.
    void ShowLiveValue() override;

    TChannelId CurrentChannelId() const override { return currentChannelId_; }
    // The editor interface: the function pages and live object values come
    // with the function page, so no state page shows and no object value is asked.
    bool Visible() const override { return isVisible(); }
    int CurrentStateIndex() const override { return -1; }
    std::string FunctionPageName() const override { return {}; }
    bool ShowsLiveObjectValues() const override { return false; }
    void ShowObjectValues(int) override {}
    TChannel* CurrentChannel() const { return currentChannel_; }
    const TChannel& EditBuffer() const { return *editBuffer_; }
    // The object editors change the buffer's object lists.
    TChannel& EditBuffer() { return *editBuffer_; }
    // The object editors, made with the editor and placed over it.
    TDigObjectDlg* DigObjectDlg() const { return digObjectDlg_; }
    TAnaObjectDlg* AnaObjectDlg() const { return anaObjectDlg_; }
    bool PendingChanges() const { return pendingChanges_; }
    // Whether the last ShowChannel asked the apply question.
    bool AskedToApply() const { return askedToApply_; }
    int CurrentState() const { return currentState_; }

    QTabWidget* PageControl() const { return pageControl_; }
    QWidget* tsProp() const { return tsProp_; }
    QWidget* tsFunc() const { return tsFunc_; }
    QWidget* tsCAN() const { return tsCAN_; }
    QWidget* LastSheet() const { return lastSheet_; }
    QStackedWidget* nbProp() const { return nbProp_; }
    TCommonPropPage* CommonPage() const { return common_; }
    TVINPropPage* VINPage() const { return vinPage_; }
    TFINPropPage* FINPage() const { return finPage_; }
    TFPPropPage* FPPage() const { return fpPage_; }
    QPushButton* btnApply() const { return btnApply_; }
    QPushButton* btnClose() const { return btnClose_; }

    // Enables Apply unless the editor is setting its controls itself.
    void ChangeHandler();
    // ChangeHandler, then the application is marked modified.
    void MarkChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateForm();
    void CreateObjectEditors();
    void ReadPosition();
    void WritePosition();
    void SetSheetVisible(QWidget* sheet, bool visible);
    bool SheetVisible(QWidget* sheet) const;
    void SelectNextSheet(bool forward);
    void SheetChanged();
    void MarkApplicationModified();
    TApplInfo* Application() const;

    // The kind's loader and collector.
    void LoadKindPages(uint8_t kind);
    bool CollectKindPages(uint8_t kind);
    // The common page and the kinds that use it alone.
    void LoadCommonPage();
    void LoadNamesPage();
    bool CollectNames();
    bool CollectNamesPage();
    bool CollectSimulatedValue();
    bool CollectDINPage();
    bool CollectELDPage();
    bool CollectJDGNPage();
    void chbSimValueClick(bool checked);
    void cbSimValueChange();
    void ShowSimulatedChoice(bool simulated, int value);

    TChannelEditorHost& host_;
    TChannelId currentChannelId_ = NoChannelId;
    TChannel* currentChannel_ = nullptr;
    std::unique_ptr<TChannel> editBuffer_;
    bool pendingChanges_ = false;
    // The editor is asking the user (collect or apply question) right now.
    bool asking_ = false;
    bool loading_ = false;
    bool suppressChange_ = false;
    bool askedToApply_ = false;
    int currentState_ = 0;
    QPointer<QWidget> lastSheet_;

    QTabWidget* pageControl_ = nullptr;
    QWidget* tsProp_ = nullptr;
    QWidget* tsFunc_ = nullptr;
    QWidget* tsCAN_ = nullptr;
    QStackedWidget* nbProp_ = nullptr;
    QStackedWidget* nbFunc_ = nullptr;
    QStackedWidget* nbCAN_ = nullptr;
    TCommonPropPage* common_ = nullptr;
    TVINPropPage* vinPage_ = nullptr;
    TFINPropPage* finPage_ = nullptr;
    TFPPropPage* fpPage_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    TDigObjectDlg* digObjectDlg_ = nullptr;
    TAnaObjectDlg* anaObjectDlg_ = nullptr;
};

} // namespace vexa
