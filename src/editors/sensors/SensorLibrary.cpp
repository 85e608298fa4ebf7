/*
 * Keeps the sensor library in a QSettings group and moves a single sensor to and from a file.
 * Loading walks each child group of SensorsSection and rebuilds a sensor from a lookup that reads
 * keys of the open subgroup. Saving rebuilds the whole section from the list. Export converts the
 * export text to the ANSI codepage before writing. Import reads a bounded amount, converts it back
 * and parses it, and reports failures as an error text rather than an exception.
 */
#include "editors/sensors/SensorLibrary.h"

#include "model/ImportSizeLimit.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/RegularFile.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>

#include <optional>

namespace vexa {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

std::vector<TSensor> LoadSensorLibrary(QSettings& settings)
{
    std::vector<TSensor> sensors;
    settings.beginGroup(QString::fromLatin1(SensorsSection));
    const QStringList names = settings.childGroups();
    for (const QString& name : names) {
        settings.beginGroup(name);
        // The lookup runs while the sensor's subgroup is open, so value names are keys relative to
        // it; an absent key gives nullopt rather than an empty text.
        sensors.push_back(SensorFromValueTexts(name.toStdString(), [&](const std::string& value) {
            const QString key = Text(value);
            return settings.contains(key) ? std::optional<std::string>(settings.value(key).toString().toStdString())
                                          : std::nullopt;
        }));
        // Each beginGroup needs its endGroup, or the next sensor's subgroup would be nested inside
        // this one.
        settings.endGroup();
    }
    settings.endGroup();
    return sensors;
}

void SaveSensorLibrary(QSettings& settings, const std::vector<TSensor>& sensors)
{
    // Removing first drops sensors no longer in the list; without it a deleted sensor would come
    // back on the next load.
    settings.remove(QString::fromLatin1(SensorsSection));
    settings.beginGroup(QString::fromLatin1(SensorsSection));
    for (const TSensor& sensor : sensors) {
        settings.beginGroup(Text(sensor.Name));
        for (const auto& [name, value] : SensorValueTexts(sensor))
            settings.setValue(Text(name), Text(value));
        settings.endGroup();
    }
    settings.endGroup();
    settings.sync();
}

void ExportSensorFile(const TSensor& sensor, const QString& fileName)
{
    const std::string bytes = Utf8ToAnsi(SensorExportText(sensor));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    // A short write counts as failure just like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        throw EWriteError("Cannot write to file");
}

bool ImportSensorFile(const QString& fileName, TSensor& sensor, QString& error)
{
    const QString cannot = QStringLiteral("The sensor could not be imported from %1").arg(fileName);
    QFile file;
    try {
        // The handle from OpenRegularFileForReading is adopted by the QFile, and AutoCloseHandle
        // makes the QFile close it.
        file.open(OpenRegularFileForReading(fileName.toStdString()), QIODevice::ReadOnly,
                  QFileDevice::AutoCloseHandle);
    } catch (const EFileError& failure) {
        // A name that is no regular file is refused naming it; the system's
        // reasons follow the file's name.
        const QString reason = QString::fromStdString(failure.Message());
        // For example, a reason "Access denied" that lacks the name becomes "The sensor could not
        // be imported from f.reg: Access denied."
        error = reason.contains(fileName) ? reason : cannot + QStringLiteral(": ") + reason + QStringLiteral(".");
        return false;
    }
    // Reading one byte past the limit tells an oversized file apart from one of exactly the limit
    // without reading all of it.
    const QByteArray bytes = file.read(qint64(MaxImportFileSize) + 1);
    if (bytes.size() > qint64(MaxImportFileSize)) {
        error = QString::fromStdString(ImportTooLargeText(fileName.toStdString()));
        return false;
    }
    TSensorFileProblem problem;
    if (!ParseSensorExport(AnsiToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))), sensor,
                           problem)) {
        error = cannot + QStringLiteral(", line %1: %2.").arg(problem.Line).arg(Text(problem.What));
        return false;
    }
    return true;
}

} // namespace vexa
