#pragma once
// The main window as the channel editor's tests play it: it records what the
// editor asks of it and keeps its settings in a private file.

#include "editors/ChannelEditorHost.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vexa::test {

class TestEditorHost : public TChannelEditorHost {
public:
    // dir_ is declared before settings_, so it is constructed first and its directory exists when
    // settings_ opens its file there.
    TestEditorHost() : settings_(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat) {}

    void StopMeasuring() override { ++stopMeasuringCount; }
    bool Measuring() const override { return measuring; }
    void ChannelsChanged() override { ++channelsChangedCount; }
    TChannel* GetCurrentChannel() const override { return currentChannel; }
    void GoToChannel(TChannelId id) override { goneTo.push_back(id); }
    void ShowChannelName(const TChannel&) override { ++namesShown; }
    void SetChannelButtonHint(const QString& text) override { hint = text; }
    void ToolWindowActivated(int toolWindow) override { activeToolWindow = toolWindow; }
    QSettings& Settings() const override { return settings_; }
    bool ChangeHourCounterValue(TChannelId id) override
    {
        hourCountersChanged.push_back(id);
        return true;
    }

    int stopMeasuringCount = 0;
    bool measuring = false;
    int channelsChangedCount = 0;
    TChannel* currentChannel = nullptr;
    std::vector<TChannelId> goneTo;
    int namesShown = 0;
    QString hint;
    int activeToolWindow = 0;
    std::vector<TChannelId> hourCountersChanged;

private:
    QTemporaryDir dir_;
    // Mutable because Settings() is const but hands out a writable reference.
    mutable QSettings settings_;
};

} // namespace vexa::test
