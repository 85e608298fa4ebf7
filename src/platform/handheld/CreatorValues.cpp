/*
 * Keeps each creator value in QSettings, native format and user scope, under the organization
 * "VEXA" and the application "CreatorValues"; every call opens its own store, so nothing is cached
 * between calls.
 */
#include "platform/handheld/CreatorValues.h"

#include "platform/handheld/FourCharCode.h"
#include "platform/handheld/HandheldErrors.h"

#include <QSettings>

namespace vexa {

namespace {


// The key is the creator's four characters, a slash and the name: FourCharCode("VEXA") with "Port"
// gives "VEXA/Port", so each creator has a group of its own.
QString Key(uint32_t creator, const std::string& name)
{
    return QString::fromLatin1(FourCharText(creator)) + "/" + QString::fromStdString(name);
}

} // namespace

uint32_t CmGetCreatorValueDword(uint32_t creator, const std::string& name, uint32_t defaultValue)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "VEXA", "CreatorValues");
    const QVariant value = store.value(Key(creator, name));
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    // The value is read back as text with base 0, which follows C's prefixes, so "0x10" reads as
    // 16; text that is no number, or that is too big for 32 bits, gives the default.
    const uint32_t number = value.toString().toUInt(&ok, 0);
    return ok ? number : defaultValue;
}

std::string CmGetCreatorValueString(uint32_t creator, const std::string& name, const std::string& defaultValue)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "VEXA", "CreatorValues");
    const QVariant value = store.value(Key(creator, name));
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

int32_t CmSetCreatorValueDword(uint32_t creator, const std::string& name, uint32_t value)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "VEXA", "CreatorValues");
    store.setValue(Key(creator, name), value);
    // sync() writes at once, so status() can report a failed write as HhErrFileIo before the call
    // returns.
    store.sync();
    return store.status() == QSettings::NoError ? HhOk : HhErrFileIo;
}

int32_t CmSetCreatorValueString(uint32_t creator, const std::string& name, const std::string& value)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "VEXA", "CreatorValues");
    store.setValue(Key(creator, name), QString::fromStdString(value));
    store.sync();
    return store.status() == QSettings::NoError ? HhOk : HhErrFileIo;
}

std::string CreatorValuesFile()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "VEXA", "CreatorValues");
    return store.fileName().toStdString();
}

} // namespace vexa
