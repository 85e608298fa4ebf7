#include "simulator/ProgramBody.h"

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The bus plug-ins' own chatter stays out of the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return vexa::sim::RunSimulator(arguments);
}
