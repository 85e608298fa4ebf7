#pragma once
// A file that the simulator cannot open, import or read is refused with its
// name, as the development tool refuses one: the failure's own text, then the
// file (model/FileNamedFailure), as an error with the failure's help context.
// A cancelled operation says nothing.

#include <QString>

#include <exception>

namespace vexa::sim {

void ShowFileRefusal(std::exception_ptr failure, const QString& fileName);

} // namespace vexa::sim
