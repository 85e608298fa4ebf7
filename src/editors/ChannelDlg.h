#pragma once
// TChannelDlg: the channel editor, the tool's non-modal window for the
// properties of one channel of the current application at a time. It never
// edits the channel itself: ShowChannel copies the channel into the edit
// buffer and loads the kind's pages from it; collecting validates the controls
// back into the buffer and compares it with the channel; applying copies the
// buffer back. It keeps the channel's id, not the channel, and looks it up
// again before every use. The main window is reached only through the host.

#include "desktop/FirstPlace.h"
#include "model/ChannelEditorInterface.h"
#include "model/ChannelKinds.h"
#include "model/Identities.h"

#include <QPointer>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace vexa {

class TApplInfo;
class TChannel;
class TChannelEditorHost;
class TCommonPropPage;
class TAnaMathDlg;
class TAnaObjectDlg;
class TDigMathDlg;
class TMathDlgBase;
class TMathFuncPage;
class TDigObjectDlg;
class TBaseObject;
class TCOUTFuncPage;
class TCMSGPropPage;
class TCOUTPropPage;
class TDOUTFuncPage;
class TDOUTPropPage;
class TEGASPropPage;
class TILCFuncPage;
class TIMSGPropPage;
class TMEMPropPage;
class TPIDFuncPage;
class TFINPropPage;
class TFPPropPage;
class TJ1939OutputPage;
class TJ1939Tab;
class TJAINPropPage;
class TJAOUTPropPage;
class TSMSINPropPage;
class TSMSOUTPropPage;
struct TJ1939RangeEdits;
class TIACPropPage;
class TObjectListBox;
class TSSCFuncPage;
class TVINPropPage;
enum class TObjectDrop;
struct TObjectListEntry;
struct TObjectListGroup;
struct TStateControls;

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
    bool Visible() const override { return isVisible(); }
    int CurrentStateIndex() const override { return currentState_; }
    std::string FunctionPageName() const override;
    bool ShowsLiveObjectValues() const override;
    void ShowObjectValues(int state) override;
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
    TJ1939Tab* J1939Tab() const { return j1939Tab_; }
    TJAINPropPage* JAINPage() const { return jainPage_; }
    TJAOUTPropPage* JAOUTPage() const { return jaoutPage_; }
    TJ1939OutputPage* JDOUTPage() const { return jdoutPage_; }
    TSMSOUTPropPage* SMSOUTPage() const { return smsOutPage_; }
    TSMSINPropPage* SMSINPage() const { return smsInPage_; }
    TCOUTPropPage* COUTPage() const { return coutPage_; }
    TIACPropPage* IACPage() const { return iacPage_; }
    QPushButton* btnApply() const { return btnApply_; }
    // The regulating kinds' pages and those of the digital output, message and memorizing kinds.
    TEGASPropPage* EGASPage() const { return egasPage_; }
    TPIDFuncPage* PIDPage() const { return pidPage_; }
    TILCFuncPage* ILCPage() const { return ilcPage_; }
    TDOUTPropPage* DOUTPage() const { return doutPage_; }
    TIMSGPropPage* IMSGPage() const { return imsgPage_; }
    TCMSGPropPage* CMSGPage() const { return cmsgPage_; }
    TMEMPropPage* MEMPage() const { return memPage_; }
    QPushButton* btnClose() const { return btnClose_; }

    // Enables Apply unless the editor is setting its controls itself.
    void ChangeHandler();
    // ChangeHandler, then the application is marked modified.
    void MarkChanged();

    // The Function page's object lists (ChannelDlgFunction.cpp and
    // ChannelDlgObjects.cpp): rebuilt from the edit buffer and CurrentState.
    void RefreshFunctionPage();
    // Shows the state controls of the multi-function outputs (or hides them).
    void UpdateStateControls();
    // The loader steps of a kind with an object-list page: CurrentState 0,
    // the page, its state controls, the lists.
    void LoadObjectListPage(QWidget* page);
    TCOUTFuncPage* COUTFuncPage() const { return coutFunc_; }
    TDOUTFuncPage* DOUTFuncPage() const { return doutFunc_; }
    TSSCFuncPage* SSCFuncPage() const { return sscFunc_; }
    QStackedWidget* nbFunc() const { return nbFunc_; }
    // The popup of an object list, its commands enabled for that box (the
    // analog or the digital menu); null for no box.
    QMenu* PreparePopup(TObjectListBox* box);
    QMenu* pmAnaObjs() const { return pmAnaObjs_; }
    QMenu* pmDigObjs() const { return pmDigObjs_; }
    // The popup commands on the list and object under the popup.
    void miAddObjClick();
    void miEditObjClick();
    void miDelObjClick();
    void miCutObjClick();
    void miCopyObjClick();
    void miPasteObjClick();
    void miGotoClick();
    // Double click on a box: edits its first selected object.
    void lbDblClick(TObjectListBox* box);
    // Drag and drop between the boxes of the page.
    TObjectDrop lbDragOver(TObjectListBox* source, TObjectListBox* target, bool copy) const;
    void lbDragDrop(TObjectListBox* source, TObjectListBox* target, int itemUnderPoint, bool copy);
    // The live value box of an object (null: none).
    QLabel* ObjectValueBox(int listType, int index) const;
    // The math chain of MAC and MDC on the page "MathFunc" (ChannelDlgMath.cpp).
    TMathFuncPage* MathFuncPage() const { return mathFunc_; }
    TAnaMathDlg* AnaMathDlg() const { return anaMathDlg_; }
    TDigMathDlg* DigMathDlg() const { return digMathDlg_; }
    QMenu* pmMathObjs() const { return pmMathObjs_; }
    // The chain of the edit buffer (MAC: list 7, MDC: list 8 of state 0); null for other kinds.
    TObjectListEntry* MathChain() const;
    // The step of the focused step box; -1 when no step box has the focus.
    int FocusedMathStep() const;
    void EditMathStep(int index);
    void AppendMathStep();
    void InsertMathStep(int index);
    // The popup's commands enabled for the focused box.
    QMenu* pmMathObjsPopup();
    void miAddMathObjClick();
    void miInsMathObjClick();
    void miEditMathObjClick();
    void miDelMathObjClick();
    void stMathDblClick(int tag);
    const TBaseObject* AnaObjectClipboard() const { return anaObjectClipboard_.get(); }
    const TBaseObject* DigObjectClipboard() const { return digObjectClipboard_.get(); }
    // The collect steps the kinds with object lists share; the multi-function
    // step fails when the state picker holds no channel.
    void CollectDigitalCombineModes();
    void CollectAnalogCombineModes(bool egas);
    bool CollectMultiFunction();
    // Where the window opens on its first showing when no place was stored.
    void SetFirstPlace(TFirstPlace::TFinder finder) { firstPlace_.SetFinder(std::move(finder)); }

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
    // Fits the window to the pages of the channel shown and to the screen.
    void FitPages();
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
    // The proportional outputs (ChannelDlgOutputs.cpp).
    void CreateOutputPages();
    void LoadCOUTPage();
    void LoadIACPage();
    bool CollectCOUTPage();
    bool CollectIACPage();
    void chbSimValueClick(bool checked);
    void cbSimValueChange();
    void ShowSimulatedChoice(bool simulated, int value);
    // The kinds of the common page with a Function page of their own.
    void LoadCommonKindExtras();
    void ShowTimes(const QString& captionOn, const QString& captionOff);
    void ShowCommandPicker(const QString& caption, TChannelKindSet kinds, const std::vector<std::string>& extraItems,
                           TChannelId selected, int fallback);
    bool CollectCommonKindPage(uint8_t kind);
    bool CollectTimes();
    void btnChangeValueClick();

    // The regulating kinds (ChannelDlgRegulators.cpp) and the digital output,
    // message and memorizing kinds (ChannelDlgMessages.cpp); the loaders answer
    // false for another kind.
    void CreateRegulatorPages();
    bool LoadRegulatorPages(uint8_t kind);
    bool CollectRegulatorPages(uint8_t kind);
    void CreateMessagePages();
    bool LoadMessagePages(uint8_t kind);
    bool CollectMessagePages(uint8_t kind);
    // The J1939 kinds (ChannelDlgJ1939.cpp) and the SMS kinds (ChannelDlgSms.cpp).
    void CreateJ1939Pages();
    void LoadJ1939Pages(uint8_t kind);
    void LoadJGASExtras();
    bool CollectJ1939Pages(uint8_t kind);
    void CalculateJ1939Range(const TJ1939RangeEdits& range);
    void CreateSMSPages();
    void LoadSMSPages(uint8_t kind);
    bool CollectSMSPages(uint8_t kind);

    // The Function page.
    void CreateFunctionPages();
    void WireObjectList(TObjectListBox* box);
    void FreeValueBoxes();
    void FillObjectList(const TObjectListGroup& group, TObjectListEntry& entry, bool valueBoxes);
    bool ValueBoxesWanted() const;
    void rbOrClick();
    TStateControls* ShownStateControls() const;
    void cbMultiFuncClick();
    void cbStateChChange();
    void cbFuncChange(int index);
    void FillStateChoice(TStateControls& state);
    void tcStateChange(int index);
    void LoadStateTabs();
    void CreateMathPage();
    void LoadMathPage();
    void RefreshMathChain(bool exists, bool valueBoxes);
    bool RunMathEditor(TBaseObject& step, int index, bool& changed, std::unique_ptr<TBaseObject>& removed);
    bool RunObjectEditor(TBaseObject& object, uint8_t listType, bool& changed, std::unique_ptr<TBaseObject>& removed);
    TObjectListEntry* PopupEntry() const;
    std::unique_ptr<TBaseObject>& ClipboardOf(uint8_t listType);

    TChannelEditorHost& host_;
    TChannelId currentChannelId_ = NoChannelId;
    TChannel* currentChannel_ = nullptr;
    std::unique_ptr<TChannel> editBuffer_;
    bool pendingChanges_ = false;
    TFirstPlace firstPlace_;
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
    TJ1939Tab* j1939Tab_ = nullptr;
    TJAINPropPage* jainPage_ = nullptr;
    TJAOUTPropPage* jaoutPage_ = nullptr;
    TJ1939OutputPage* jdoutPage_ = nullptr;
    TSMSOUTPropPage* smsOutPage_ = nullptr;
    TSMSINPropPage* smsInPage_ = nullptr;
    TCOUTPropPage* coutPage_ = nullptr;
    TIACPropPage* iacPage_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    TEGASPropPage* egasPage_ = nullptr;
    TPIDFuncPage* pidPage_ = nullptr;
    TILCFuncPage* ilcPage_ = nullptr;
    TDOUTPropPage* doutPage_ = nullptr;
    TIMSGPropPage* imsgPage_ = nullptr;
    TCMSGPropPage* cmsgPage_ = nullptr;
    TMEMPropPage* memPage_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    TDigObjectDlg* digObjectDlg_ = nullptr;
    TAnaObjectDlg* anaObjectDlg_ = nullptr;

    // The Function page.
    TCOUTFuncPage* coutFunc_ = nullptr;
    TDOUTFuncPage* doutFunc_ = nullptr;
    TSSCFuncPage* sscFunc_ = nullptr;
    QMenu* pmAnaObjs_ = nullptr;
    QMenu* pmDigObjs_ = nullptr;
    // The list and box under the popup, and the object selected there.
    QPointer<TObjectListBox> popupListBox_;
    const TBaseObject* selectedObject_ = nullptr;
    std::unique_ptr<TBaseObject> anaObjectClipboard_;
    std::unique_ptr<TBaseObject> digObjectClipboard_;
    TMathFuncPage* mathFunc_ = nullptr;
    TAnaMathDlg* anaMathDlg_ = nullptr;
    TDigMathDlg* digMathDlg_ = nullptr;
    QMenu* pmMathObjs_ = nullptr;
    // [list type][index]
    std::array<std::array<QLabel*, 16>, 9> objectValueBoxes_{};
    std::map<std::string, QPixmap> modeBitmaps_;
    // The tab that tcState showed before its change (-1: none).
    int shownStateTab_ = -1;
};

} // namespace vexa
