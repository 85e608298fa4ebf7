#pragma once
// Opening a document with the desktop's own application. The read-only check
// before a save is the model's (CheckFileWritable).

#include "model/CheckFileWritable.h"

#include <QString>

#include <string>

namespace vexa {

// Opens the file with the application the desktop associates with it (a
// relative name is taken from `folder`). Returns false when nothing opened it.
bool ExecuteFile(const QString& fileName, const QString& folder = QString());

} // namespace vexa
