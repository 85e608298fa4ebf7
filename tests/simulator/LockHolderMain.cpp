// Holds the simulator's instance lock in the folder named on the command line,
// prints "locked" and sleeps until it is killed (at most a minute).
#include "simulator/SingleInstance.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    vexa::sim::TSingleInstance instance;
    if (!instance.TryLock(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::printf("locked\n");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}
