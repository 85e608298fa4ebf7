#include "desktop/SettingsStore.h"

#include <QFileInfo>

namespace vexa {

namespace {

std::unique_ptr<QSettings>& StoreHolder()
{
    static std::unique_ptr<QSettings> store;
    return store;
}

QString& ProgramName()
{
    static QString program;
    return program;
}

QString Key(const QString& section, const QString& name) { return section + QLatin1Char('/') + name; }

} // namespace

void SetSettingsProgram(const QString& program)
{
    if (ProgramName() != program)
        CloseSettingsStore();
    ProgramName() = program;
}

QString SettingsProgram() { return ProgramName(); }

QSettings& SettingsStore()
{
    std::unique_ptr<QSettings>& store = StoreHolder();
    if (!store) {
        if (ProgramName().isEmpty())
            throw std::logic_error("the settings store is used before its program is named");
        store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString::fromLatin1(SettingsOrganization), ProgramName());
    }
    return *store;
}

void CloseSettingsStore()
{
    std::unique_ptr<QSettings>& store = StoreHolder();
    if (store)
        store->sync();
    store.reset();
}

QString SettingsFolder() { return QFileInfo(SettingsStore().fileName()).absolutePath(); }

int ReadInteger(const QString& section, const QString& name, int defaultValue)
{
    bool ok = false;
    const int value = SettingsStore().value(Key(section, name), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

bool ReadBool(const QString& section, const QString& name, bool defaultValue)
{
    const QVariant value = SettingsStore().value(Key(section, name));
    if (!value.isValid())
        return defaultValue;
    return value.toBool();
}

QString ReadString(const QString& section, const QString& name, const QString& defaultValue)
{
    return SettingsStore().value(Key(section, name), defaultValue).toString();
}

void WriteInteger(const QString& section, const QString& name, int value)
{
    SettingsStore().setValue(Key(section, name), value);
}

void WriteBool(const QString& section, const QString& name, bool value)
{
    SettingsStore().setValue(Key(section, name), value);
}

void WriteString(const QString& section, const QString& name, const QString& value)
{
    SettingsStore().setValue(Key(section, name), value);
}

void EraseSection(const QString& section) { SettingsStore().remove(section); }

} // namespace vexa
