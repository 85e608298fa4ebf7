// "vexadev /send" run as a program on a platform without a screen: a send that
// cannot be made says why on standard error and ends with status 1 at once,
// instead of waiting on a box that nobody can see.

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

using namespace vexa;

class SendCommandLineProgramTest : public QObject {
    Q_OBJECT

private slots:
    void failedSendEndsWithItsReasonOnStandardError_data()
    {
        // What is at the file's name; the reason ("%1": the file's name).
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << QString() << QStringLiteral("Cannot find file: %1");
        QTest::newRow("link offline") << QStringLiteral("application") << QString::fromLatin1(NotConnectedText);
        QTest::newRow("empty file") << QStringLiteral("empty")
                                    << QStringLiteral("The file \"%1\" is empty or damaged.");
    }

    void failedSendEndsWithItsReasonOnStandardError()
    {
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
        const QString file = root.filePath("crane.idt");
        if (content == QStringLiteral("empty")) {
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else if (content == QStringLiteral("application")) {
            TApplInfo appl;
            appl.AddModule(TModuleId(mtHVQ << 8));
            appl.SetDescription("Crane");
            appl.SaveToFile(file.toStdString());
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_CACHE_HOME", root.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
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
