#include "model/ChannelEditorInterface.h"

namespace vexa {

namespace {

// No editor: hidden, showing nothing, accepting every channel.
class THiddenChannelEditor final : public TChannelEditorInterface {
public:
    bool Visible() const override { return false; }
    TChannelId CurrentChannelId() const override { return NoChannelId; }
    int CurrentStateIndex() const override { return -1; }
    std::string FunctionPageName() const override { return {}; }
    bool ShowChannel(TChannel*, bool) override { return true; }
    void ShowLiveValue() override {}
    bool ShowsLiveObjectValues() const override { return false; }
    void ShowObjectValues(int) override {}
};

THiddenChannelEditor hiddenEditor;
TChannelEditorInterface* installed = nullptr;

} // namespace

TChannelEditorInterface& ChannelEditor() { return installed ? *installed : hiddenEditor; }

void InstallChannelEditor(TChannelEditorInterface* editor) { installed = editor; }

} // namespace vexa
