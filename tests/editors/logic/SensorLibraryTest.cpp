// The sensor library in a private settings file, and the export file.

#include "editors/sensors/SensorLibrary.h"
#include "model/Exceptions.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Returns an empty array when the file cannot be opened, which makes the byte checks below fail.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SensorLibrary, SaveErasesTheGroupAndWritesEverySensor)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // A sensor left from an earlier save; saving must erase the whole Sensors group, so this key
    // has to vanish.
    settings.setValue(QStringLiteral("Sensors/Old one/Min"), QStringLiteral("7"));
    // A key outside the group, which a save must leave alone.
    settings.setValue(QStringLiteral("Other/Kept"), 1);

    TSensor pressure("Pressure");
    pressure.Unit1 = "bar";
    pressure.Unit2 = "kPa";
    pressure.Min = 500;
    pressure.Max = 4500;
    pressure.ScaledMin = -50;
    pressure.ScaledMax = 25075;
    // The default sensor and a sensor with a negative fractional scaled minimum are saved
    // together.
    SaveSensorLibrary(settings, {TSensor("New sensor"), pressure});

    EXPECT_FALSE(settings.contains(QStringLiteral("Sensors/Old one/Min")));
    EXPECT_TRUE(settings.contains(QStringLiteral("Other/Kept")));
    // ScaledMin -50 has no whole part, so its whole text is "0" and the sign travels with the
    // hundredths "-50".
    EXPECT_EQ(settings.value(QStringLiteral("Sensors/Pressure/ScaledMin")).toString(), QStringLiteral("0"));
    EXPECT_EQ(settings.value(QStringLiteral("Sensors/Pressure/ScaledMinDec")).toString(), QStringLiteral("-50"));
    EXPECT_EQ(settings.value(QStringLiteral("Sensors/New sensor/ScaledMax")).toString(), QStringLiteral("100"));

    // A second settings object on the same file reads back what the save left there.
    QSettings reread(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const std::vector<TSensor> sensors = LoadSensorLibrary(reread);
    ASSERT_EQ(sensors.size(), 2u);
    // The test does not rely on the load order, so the pressure sensor is picked by name.
    const TSensor& back = sensors[0].Name == "Pressure" ? sensors[0] : sensors[1];
    EXPECT_EQ(back.Name, "Pressure");
    EXPECT_EQ(back.Unit1, "bar");
    EXPECT_EQ(back.Unit2, "kPa");
    EXPECT_EQ(back.Min, 500);
    EXPECT_EQ(back.Max, 4500);
    EXPECT_EQ(back.ScaledMin, -50);
    EXPECT_EQ(back.ScaledMax, 25075);
}

TEST(SensorLibrary, NeverSavedLibraryIsEmpty)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // A settings file that never had a Sensors group loads as an empty library.
    EXPECT_TRUE(LoadSensorLibrary(settings).empty());
}

TEST(SensorLibrary, ExportWritesWindows1252WithCarriageReturns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temp.reg"));
    TSensor sensor("Oil temp");
    sensor.Unit1 = "\xC2\xB0" "C"; // degree sign
    sensor.Unit2 = "\xC2\xB0" "F";
    ExportSensorFile(sensor, path);
    const QByteArray bytes = FileBytes(path);
    // The file opens with the REGEDIT4 header, a blank line and the key of the sensor under the
    // Sensors key, each line ending in CR LF.
    EXPECT_TRUE(bytes.startsWith("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Sensors\\Oil temp]\r\n"));
    // The two-byte UTF-8 unit character is written as the single Windows-1252 byte 0xB0.
    EXPECT_TRUE(bytes.contains("\"Unit1\"=\"\xB0" "C\"\r\n"));
    // The last value is followed by an empty line, so the file ends in two CR LF pairs.
    EXPECT_TRUE(bytes.endsWith("\"ScaledMaxDec\"=\"0\"\r\n\r\n"));
}

TEST(SensorLibrary, ExportIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    // The export creates no missing folders; it throws EWriteError instead.
    EXPECT_THROW(ExportSensorFile(TSensor("S"), dir.filePath(QStringLiteral("no/such/folder/s.reg"))), EWriteError);
}
