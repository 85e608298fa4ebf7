// "vexadev /send" run as a program on a platform without a screen: a send that
// cannot be made says why on standard error and ends with status 1 at once,
// instead of waiting on a box that nobody can see.

#include "RandomBytes.h"
#include "link/LongOperation.h"
#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/ProgramBody.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/prctl.h>

using namespace vexa;

namespace {

// Run as root (as in a fresh root or a container), a program reads any file
// whatever its mode: without these capabilities root too is refused a file of
// mode 000. A user who has none is refused anyway.
void DropPermissionCapabilities()
{
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

// Whether a program started as the program under test is, reads the file.
bool ReadableWithoutPermission(const QString& file)
{
    QProcess cat;
    cat.setChildProcessModifier(DropPermissionCapabilities);
    cat.start(QStringLiteral("cat"), {file});
    return cat.waitForFinished(10000) && cat.exitStatus() == QProcess::NormalExit && cat.exitCode() == 0;
}

} // namespace

class SendCommandLineProgramTest : public QObject {
    Q_OBJECT

private slots:
    void failedSendEndsWithItsReasonOnStandardError_data()
    {
        // The file's name, what is at it; the reason ("%1": the file's name).
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("reason");
        const QString application = QStringLiteral("crane.idt");
        const QString update = QStringLiteral("hvq.ido");
        QTest::newRow("missing file") << application << QString() << QStringLiteral("Cannot find file: %1");
        QTest::newRow("link offline") << application << QStringLiteral("application")
                                      << QString::fromLatin1(NotConnectedText);
        QTest::newRow("empty file") << application << QStringLiteral("empty")
                                    << QStringLiteral("The file \"%1\" is empty or damaged.");
        // Every refusal names the file.
        QTest::newRow("unreadable application file") << application << QStringLiteral("unreadable application")
                                                     << QStringLiteral("Permission denied: %1");
        QTest::newRow("unreadable update file") << update << QStringLiteral("unreadable random")
                                                << QStringLiteral("Permission denied: %1");
        QTest::newRow("random update file")
            << update << QStringLiteral("random")
            << QStringLiteral("This omKT file is created by a newer version of quillmake and cannot be opened. "
                              "File name: \"%1\"");
        QTest::newRow("empty update file") << update << QStringLiteral("empty")
                                           << QStringLiteral("Cannot read from file: %1");
    }

    void failedSendEndsWithItsReasonOnStandardError()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(QString, reason);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QDir root(home.path());
        for (const char* folder : {"config/VEXA", "cache", "runtime"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            // No serial port: the program runs offline.
            QFile settings(root.filePath("config/VEXA/VEXAdevelop.conf"));
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write("[Communication]\nComPort=/nonexistent/ttyVEXA-send\n\n[Splash]\nDontShow=true\n");
        }
        const QString file = root.filePath(name);
        if (content == QStringLiteral("empty")) {
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else if (content.endsWith(QStringLiteral("application"))) {
            TApplInfo appl;
            appl.AddModule(TModuleId(mtHVQ << 8));
            appl.SetDescription("Crane");
            appl.SaveToFile(file.toStdString());
        } else if (content.endsWith(QStringLiteral("random"))) {
            QFile random(file);
            QVERIFY(random.open(QIODevice::WriteOnly));
            random.write(test::RandomBytes(600, 81));
        }
        if (content.startsWith(QStringLiteral("unreadable"))) {
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
            if (ReadableWithoutPermission(file))
                QSKIP("this process reads a file of mode 000 even without the permission capabilities");
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_CACHE_HOME", root.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setChildProcessModifier(DropPermissionCapabilities);
        QElapsedTimer timer;
        timer.start();
        program.start(QStringLiteral(VEXADEV_PROGRAM), {QStringLiteral("/send"), file});
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        QVERIFY2(ended, "the program waits on a box");
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(errors.contains(reason.contains(QStringLiteral("%1")) ? reason.arg(file) : reason), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("Invalid argument")), qPrintable(errors));
        QVERIFY2(errors.contains(QString::fromLatin1(NotSentNotice({TCommandLineAction::SendFile, file.toStdString()}))),
                 qPrintable(errors));
    }
};

QTEST_MAIN(SendCommandLineProgramTest)
#include "SendCommandLineProgramTest.moc"
