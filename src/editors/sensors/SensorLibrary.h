#pragma once
// The sensor library in the tool's settings store: group "Sensors", one
// subgroup per sensor named by the sensor, every value a text. And the export
// of one sensor as a REGEDIT4 file, and its import.

#include "editors/sensors/Sensor.h"

#include <QString>

#include <vector>

class QSettings;

namespace vexa {

// Every sensor of the library, in the order the store lists them.
std::vector<TSensor> LoadSensorLibrary(QSettings& settings);
// Erases the whole group and writes these sensors in list order.
void SaveSensorLibrary(QSettings& settings, const std::vector<TSensor>& sensors);
// Writes the sensor's export text (Windows-1252) into the file, whole or not
// at all; raises EWriteError "Cannot write to file" when it cannot.
void ExportSensorFile(const TSensor& sensor, const QString& fileName);
// Reads the sensor of an export file (Windows-1252). False with the error
// text, which names the file and, for a damaged file, the line and its fault.
bool ImportSensorFile(const QString& fileName, TSensor& sensor, QString& error);

} // namespace vexa
