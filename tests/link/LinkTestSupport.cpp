/*
 * Builds the fake link for each test. Make stores the setup's rate and port in the test
 * directory's INI settings, then builds a fake port on the virtual clock, a link that takes
 * ownership of that port and reads those settings, and a fake master bound to the port. One
 * QCoreApplication serves the whole process, and TearDown removes the master before the link.
 */
#include "LinkTestSupport.h"

namespace vexa::test {

void EnsureQtApplication()
{
    // Qt allows a single QCoreApplication per process, so an existing one is reused.
    if (QCoreApplication::instance())
        return;
    // These are static because QCoreApplication keeps references to argc and argv for as long as
    // it lives.
    static int argc = 1;
    static char name[] = "vexa_link_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void FakeLinkTest::SetUp()
{
    EnsureQtApplication();
    settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat);
    InstallUserInteraction(&ui);
}

void FakeLinkTest::TearDown()
{
    // The master refers to the port that the link owns, so it must go first.
    master.reset();
    link.reset();
    InstallUserInteraction(nullptr);
}

void FakeLinkTest::SetSetting(const char* name, const QVariant& value)
{
    settings->setValue(QStringLiteral("Communication/") + QLatin1String(name), value);
}

void FakeLinkTest::Make(const TLinkSetup& setup)
{
    SetSetting("BaudRate", setup.ToolBaud);
    SetSetting("ComPort", setup.ComPort);
    auto fake = std::make_unique<TFakeLinkPort>(clock);
    fake->SetOpenResult(setup.OpenResult);
    // The raw pointer stays valid after ownership passes to the link, and only until the link is
    // reset.
    port = fake.get();
    link = std::make_unique<TComInterface>(std::move(fake), *settings, setup.Silent);
    master = std::make_unique<TFakeMasterConnection>(*port);
    Master().SetBaudRate(setup.MasterBaud);
}

} // namespace vexa::test
