#pragma once
// A small application file for the link's window tests: an HVQ master
// "Crane" with three voltage inputs, described "Crane north", saved as
// app.idt in dir; returns its name.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace vexa::test {

inline QString WriteCraneApplication(const QTemporaryDir& dir)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    for (uint8_t number : {1, 2, 3}) {
        auto channel = std::make_unique<TChannel>(ctVIN);
        channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, number));
        channel->Name1 = "Boom angle " + std::to_string(number);
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Crane north";
    const QString name = dir.filePath(QStringLiteral("app.idt"));
    appl.SaveToFile(name.toStdString());
    return name;
}

} // namespace vexa::test
