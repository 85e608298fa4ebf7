/*
 * Reads the tool's per-user native settings on each call and joins the settings folder and pass
 * text for LoadAppCodes.
 */
#include "link/AppCodeSettings.h"

#include "model/AppCodeCipher.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"

#include <QFileInfo>
#include <QSettings>

namespace vexa {

namespace {

QSettings ToolSettings()
{
    // A fresh QSettings per call, so a pass text changed in the store is seen by the next call.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "VEXA", "VEXAdevelop");
}

} // namespace

std::string AppCodesFolder()
{
    return QFileInfo(ToolSettings().fileName()).absolutePath().toStdString();
}

std::string AppCodePassText()
{
    const QString text = ToolSettings().value("AppCodes/PassText").toString();
    if (text.isEmpty())
        return std::string(DefaultAppCodePassText);
    return text.toStdString();
}

std::string LoadKnownAppCodes()
{
    // The folder comes from the settings file's own location.
    return LoadAppCodes(KnownAppCodes, AppCodesFolder(), AppCodePassText());
}

} // namespace vexa
