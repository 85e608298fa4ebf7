// What every simulated module does before its model adds to it: the date reply
// to a configuration frame, and the master peer as a program.
#include "EngineFixture.h"

#include <QDate>
#include <QProcess>

#include <vector>

namespace vexa::sim {
namespace {

// A module with only what every model has (the models of the other types
// build on it the same way).
class TBaseOnlyExpansion : public TVEXAExpansion {
public:
    // Built as an mtGJF2 module, so its object name is "GJF2_" followed by the address, as the
    // first test checks.
    TBaseOnlyExpansion(TCanInterface& can, uint8_t address) : TVEXAExpansion(can, mtGJF2, address) {}
};

// Appends the bytes to Data and counts them in DataLength. The list must not be longer than Data
// can hold.
CanRxFrame ConfigurationFrame(uint32_t id, std::initializer_list<uint8_t> bytes)
{
    CanRxFrame frame;
    frame.ArbitrationId = id;
    for (uint8_t byte : bytes)
        frame.Data[frame.DataLength++] = byte;
    return frame;
}

TEST_F(EngineTest, AConfigurationFrameAsking16GetsTheDateOnTheNextIdentifier)
{
    TBaseOnlyExpansion module(can, 1);
    EXPECT_EQ(module.objectName(), QStringLiteral("GJF2_1"));
    // The mark is taken before the frame is sent, so AwaitAnswer only looks at frames that came
    // after it.
    size_t from = master->Mark();
    module.ReceiveConfiguration(ConfigurationFrame(420, {0, 16}));
    // The reply is expected on 421, the identifier after the configuration frame's 420, within the
    // test's event wait.
    const auto reply = master->AwaitAnswer(421, test::EventWaitMs, from);
    ASSERT_TRUE(reply.has_value());
    // The reply is four bytes: the asked 16 echoed back, then the year modulo 100, the month and
    // the day of this machine's date.
    const QDate today = QDate::currentDate();
    QByteArray expected(4, 0);
    expected[0] = 16;
    expected[1] = static_cast<char>(today.year() % 100);
    expected[2] = static_cast<char>(today.month());
    expected[3] = static_cast<char>(today.day());
    EXPECT_EQ(reply->data, expected);

    // Anything else is not answered; a short frame does not read old bytes.
    from = master->Mark();
    // First byte 0 with second byte 15, and first byte 1 with second byte 16: neither may get a
    // reply.
    module.ReceiveConfiguration(ConfigurationFrame(420, {0, 15}));
    module.ReceiveConfiguration(ConfigurationFrame(420, {1, 16}));
    // DataLength stays 1 while Data[1] holds 16, so a reply here would mean the module read a byte
    // beyond the frame's length.
    CanRxFrame shortFrame = ConfigurationFrame(420, {0});
    shortFrame.Data[1] = 16;
    module.ReceiveConfiguration(shortFrame);
    // Gives any reply time to arrive before the check that none came.
    Settle(50);
    EXPECT_TRUE(master->Answers(421, from).empty());
}

TEST_F(EngineTest, TheArraysAreSizedByTheTypesChannelCapacity)
{
    // The expected channel counts of one module type: voltage, digital and frequency inputs, then
    // current, digital and PWM outputs.
    struct Case {
        uint8_t type;
        int vin, din, fin, cout, dout, pwm;
    };
    for (const Case& c : {Case{mtGJA, 8, 0, 2, 6, 8, 0}, Case{mtGJE, 10, 16, 0, 0, 4, 0}, Case{mtNuv, 2, 10, 0, 0, 1, 0},
                          Case{mtGJA2, 4, 0, 2, 4, 4, 4}, Case{mtGJH, 10, 16, 0, 0, 0, 0},
                          Case{mtWYK8, 10, 10, 4, 2, 6, 6}, Case{mtGJF2, 10, 0, 3, 2, 6, 6}}) {
        // The fixture's Add creates the module with the receive thread paused, then watches and
        // enables it; every type here is at address 0.
        TVEXAExpansion* module = Add(c.type, 0);
        ASSERT_TRUE(module);
        EXPECT_EQ(module->VoltageInputCount(), c.vin);
        EXPECT_EQ(module->DigitalInputCount(), c.din);
        EXPECT_EQ(module->FrequencyInputCount(), c.fin);
        EXPECT_EQ(module->CurrentOutputCount(), c.cout);
        EXPECT_EQ(module->DigitalOutputCountOfType(), c.dout);
        EXPECT_EQ(module->PwmOutputCount(), c.pwm);
        EXPECT_EQ(module->objectName().toStdString(), std::string(ModuleTypeNames[c.type]) + "_0");
    }
}

TEST(CanMasterProgram, TheProgramPlaysTheMasterInCyclesAndPrintsTheAnswers)
{
    // A bus of its own on a free port, shared only by the peer program and the interface this test
    // opens.
    const QString url = test::TestBusUrl(test::FreeTcpPort());
    QProcess program;
    program.start(QStringLiteral(VEXA_CAN_PEER_PROGRAM),
                  {QStringLiteral("--bus"), url, QStringLiteral("--identity"), QStringLiteral("0"), QStringLiteral("--command"),
                   QStringLiteral("20:5"), QStringLiteral("--cycle"), QStringLiteral("50"), QStringLiteral("--seconds"),
                   QStringLiteral("20")});
    // The program's first output, which must start with "ready" and the URL, shows its bus is up
    // before this side connects.
    ASSERT_TRUE(program.waitForReadyRead(5000));
    TCanInterface can;
    TCanConfig config;
    config.plugin = QString::fromLatin1(VirtualCanPlugin);
    config.interfaceName = url;
    ASSERT_EQ(can.Configure(config), TCanStatus::Ok);
    ASSERT_EQ(can.Open(), TCanStatus::Ok);
    TVEXAsystem engine(can);
    TThreadCAN thread(can);
    // Each received frame goes straight to the engine on the receive thread, without the
    // taken-frame record the fixture keeps.
    thread.SetRouting([&](const CanRxFrame& frame) { engine.DispatchFrame(frame); });
    // The module answering the program is a GJE at address 2, enabled before the thread starts.
    engine.CreateExpansion(MakeModuleId(mtGJE, 2))->SetEnabled(true);
    thread.StartRun();

    // Each cycle: the identity answer (23), the keep-alive, and from the second
    // status request on the status frame (203 + 10a: 223 for address 2).
    QByteArray output;
    // Reads the program's output for at most 5 s, until frame 223 has been printed twice. Each
    // printed frame carries its identifier between tabs, followed by its data bytes in hex.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline && output.count("\t223\t") < 2) {
        program.waitForReadyRead(100);
        output += program.readAllStandardOutput();
    }
    // The receive thread is stopped and waited for before the program is killed; the thread ends
    // before engine and can, which its routing uses, are destroyed.
    thread.Terminate();
    thread.wait();
    program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(output.startsWith("ready " + url.toLatin1()));
    EXPECT_TRUE(output.contains("\t23\t00 00 13 27\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("\t940\tc4 0a\n")) << output.toStdString();
    // At least two status frames with the same data, one per later cycle.
    EXPECT_GE(output.count("\t223\t07 fc 00 00 00\n"), 2) << output.toStdString();
}

TEST(CanMasterProgram, AModelsCycleEnablesAndAsksForItsInputs)
{
    const QString url = test::TestBusUrl(test::FreeTcpPort());
    QProcess program;
    // The program plays a gjf2 master cycle for address 1, and the module created below has that
    // type and address.
    program.start(QStringLiteral(VEXA_CAN_PEER_PROGRAM), {QStringLiteral("--bus"), url, QStringLiteral("--model"),
                                                          QStringLiteral("gjf2:1"), QStringLiteral("--cycle"),
                                                          QStringLiteral("50"), QStringLiteral("--seconds"), QStringLiteral("20")});
    ASSERT_TRUE(program.waitForReadyRead(5000));
    TCanInterface can;
    TCanConfig config;
    config.plugin = QString::fromLatin1(VirtualCanPlugin);
    config.interfaceName = url;
    ASSERT_EQ(can.Configure(config), TCanStatus::Ok);
    ASSERT_EQ(can.Open(), TCanStatus::Ok);
    TVEXAsystem engine(can);
    TThreadCAN thread(can);
    thread.SetRouting([&](const CanRxFrame& frame) { engine.DispatchFrame(frame); });
    engine.CreateExpansion(MakeModuleId(mtGJF2, 1))->SetEnabled(true);
    thread.StartRun();
    // Configuration 76 enables frames A/B (425) and the frequency frame (426).
    QByteArray output;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // Waits up to 5 s for four frames on 425 and two on 426.
    while (Clock::now() < deadline && (output.count("\t425\t") < 4 || output.count("\t426\t") < 2)) {
        program.waitForReadyRead(100);
        output += program.readAllStandardOutput();
    }
    thread.Terminate();
    thread.wait();
    program.kill();
    program.waitForFinished(5000);
    EXPECT_GE(output.count("\t425\t"), 4) << output.toStdString();
    EXPECT_GE(output.count("\t426\t"), 2) << output.toStdString();

    // A model it does not know: the usage, status 2.
    QProcess wrong;
    // Model GJX is unknown: the program must end with status 2 and name --model in its usage.
    wrong.start(QStringLiteral(VEXA_CAN_PEER_PROGRAM), {QStringLiteral("--model"), QStringLiteral("GJX")});
    ASSERT_TRUE(wrong.waitForFinished(5000));
    EXPECT_EQ(wrong.exitCode(), 2);
    EXPECT_TRUE(wrong.readAllStandardError().contains("--model"));
}

TEST(CanMasterProgram, WithoutABusItPrintsItsUsageAndJoinsNone)
{
    // None of these command lines has --bus: no arguments, a periodic send, and a model run with
    // --quiet.
    const std::vector<QStringList> commandLines = {
        {},
        {QStringLiteral("--send"), QStringLiteral("0:000000"), QStringLiteral("--every"), QStringLiteral("250")},
        {QStringLiteral("--model"), QStringLiteral("GJA"), QStringLiteral("--quiet")},
    };
    for (const QStringList& arguments : commandLines) {
        QProcess peer;
        peer.start(QStringLiteral(VEXA_CAN_PEER_PROGRAM), arguments);
        // A peer that does not end is killed before the assertion, so it does not keep running
        // after the test returns.
        const bool ended = peer.waitForFinished(5000);
        if (!ended) {
            peer.kill();
            peer.waitForFinished(5000);
        }
        ASSERT_TRUE(ended) << arguments.join(' ').toStdString();
        EXPECT_EQ(peer.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(peer.readAllStandardError().contains("usage: vexa_can_peer --bus"));
        // "ready" is printed only once a bus is joined, so its absence shows no bus was joined.
        EXPECT_FALSE(peer.readAllStandardOutput().contains("ready"));
    }
}

} // namespace
} // namespace vexa::sim
