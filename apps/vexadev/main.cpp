/*
 * Creates the tool's application object and passes the command-line arguments, without the program
 * name, to the tool.
 */
#include "tool/LastChanceHandler.h"
#include "tool/ProgramBody.h"

int main(int argc, char** argv)
{
    vexa::TToolApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return vexa::RunDevelopTool(arguments);
}
