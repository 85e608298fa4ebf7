#include "desktop/SettingsStore.h"

#include "model/Exceptions.h"
#include "model/SettingsFileCheck.h"
#include "model/TempPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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

// When the store's own file cannot be read or holds lines that cannot be read,
// the program works on a private copy of what could be read, and the file
// itself stays as it was: nothing this run writes may cost its content.
struct TStoreFiles {
    QString fileName; // the store's own file
    QString workingCopy; // the private copy in use instead, or empty
    QString problem;  // what the user is told, or empty
};

TStoreFiles& Files()
{
    static TStoreFiles files;
    return files;
}

QString UntouchedNotice()
{
    return QStringLiteral(" The file is left as it is; the settings of this session are not saved in it.");
}

// Looks at the store's file before it is opened; fills the problem and the
// working copy when it cannot be used as it is.
void CheckStoreFile(TStoreFiles& files)
{
    QFile file(files.fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        files.problem = QStringLiteral("The settings file \"%1\" cannot be read (%2); the program starts with its "
                                       "default settings.")
                            .arg(files.fileName, file.errorString()) +
                        UntouchedNotice();
    } else {
        const QByteArray content = file.readAll();
        const std::vector<int> lines =
            UnreadableSettingsLines(std::string_view(content.constData(), static_cast<size_t>(content.size())));
        if (lines.empty())
            return;
        files.problem = QStringLiteral("The settings file \"%1\" holds lines that cannot be read (line %2); they are "
                                       "ignored and what they held starts from its defaults.")
                            .arg(files.fileName, QString::fromStdString(LineNumbersText(lines))) +
                        UntouchedNotice();
    }
    QString folder;
    try {
        folder = QString::fromStdString(PrivateTempFolder());
    } catch (const EVEXAExcept&) {
        // No private folder either: nothing is read and nothing kept.
        files.workingCopy = QStringLiteral("/dev/null");
        return;
    }
    const QString copy = QDir(folder).filePath(QFileInfo(files.fileName).completeBaseName() + QStringLiteral(".in-use.conf"));
    QFile::remove(copy);
    if (file.isOpen())
        file.copy(copy);
    files.workingCopy = copy;
}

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
        TStoreFiles& files = Files();
        files = {store->fileName(), {}, {}};
        CheckStoreFile(files);
        if (!files.workingCopy.isEmpty())
            store = std::make_unique<QSettings>(files.workingCopy, QSettings::IniFormat);
    }
    return *store;
}

void CloseSettingsStore()
{
    std::unique_ptr<QSettings>& store = StoreHolder();
    if (store)
        store->sync();
    store.reset();
    if (!Files().workingCopy.isEmpty() && Files().workingCopy != QStringLiteral("/dev/null"))
        QFile::remove(Files().workingCopy);
    Files() = {};
}

QString SettingsFileName()
{
    SettingsStore();
    return Files().fileName;
}

QString SettingsStoreProblem()
{
    SettingsStore();
    return Files().problem;
}

QString SettingsFolder() { return QFileInfo(SettingsFileName()).absolutePath(); }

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
