#pragma once
// Opening a document with the desktop's own application; file names made
// absolute and clean as the programs keep them. The read-only check before a
// save is the model's (CheckFileWritable).

#include "model/AbsoluteFileName.h"
#include "model/CheckFileWritable.h"

#include <QString>

#include <string>

namespace vexa {

// Opens the file with the application the desktop associates with it (a
// relative name is taken from `folder`). Returns false when nothing opened it.
bool ExecuteFile(const QString& fileName, const QString& folder = QString());

// The model's AbsoluteFileName for a name held by a widget.
QString AbsoluteFileName(const QString& fileName);
// The folder of a file, absolute and clean, ending in "/".
QString AbsoluteFolderOf(const QString& fileName);

} // namespace vexa
