#pragma once
// The last chance for an exception that no command handler caught: the program's
// own failures are shown with their text and help context, anything else with a
// general text, and the program goes on.

#include "link/LongOperation.h"
#include <QApplication>

#include <exception>
#include <string>

namespace vexa {

struct TLastChanceReport {
    std::string text;
    int helpContext = 0;
};

// What the user is told about the exception.
TLastChanceReport LastChanceReport(std::exception_ptr failure);
// Shows the report in an error box (OK, DefaultButton 2).
void ApplicationException(std::exception_ptr failure);

// The tool's application object: it names the tool's settings store, and an
// exception that leaves an event handler ends in ApplicationException() instead
// of ending the program.
class TToolApplication : public QApplication {
public:
    TToolApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vexa
