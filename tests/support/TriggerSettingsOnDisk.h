#pragma once
// The trigger settings that a measure-settings file (.idm) or a graph log file
// (.idl) holds, read back as the program reads those files.

#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"

#include <QByteArray>
#include <QString>

namespace vexa::test {

struct TTriggerSettingsOnDisk {
    float StartLevel = 0;
    float StartOffset = 0;
    float StopLevel = 0;
    float StopOffset = 0;
    float StopTime = 0; // seconds

    bool operator==(const TTriggerSettingsOnDisk&) const = default;
};

inline TTriggerSettingsOnDisk TriggerSettingsOf(const TGraphInfo& log)
{
    return {log.StartLevel, log.StartOffset, log.StopLevel, log.StopOffset, log.StopTime};
}

inline TTriggerSettingsOnDisk SettingsFileTrigger(const QString& path)
{
    TApplInfo appl;
    TGraphInfo back;
    back.ApplInfo = &appl;
    ReadMeasureSettingsFile(back, path.toStdString());
    return TriggerSettingsOf(back);
}

inline TTriggerSettingsOnDisk GraphLogFileTrigger(const QString& path)
{
    TApplInfo appl;
    TGraphInfo back;
    back.ApplInfo = &appl;
    back.LoadFromFile(path.toStdString(), false);
    return TriggerSettingsOf(back);
}

// For a test's failure message.
inline QByteArray TriggerSettingsText(const TTriggerSettingsOnDisk& v)
{
    return QStringLiteral("start %1 / %2 s, stop %3 / %4 s, after %5 s")
        .arg(v.StartLevel)
        .arg(v.StartOffset)
        .arg(v.StopLevel)
        .arg(v.StopOffset)
        .arg(v.StopTime)
        .toUtf8();
}

} // namespace vexa::test
