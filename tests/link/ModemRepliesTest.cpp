// The modem's result lines and the characters that may reach its dial command.

#include "link/DialString.h"
#include "link/ModemReplies.h"
#include "link/ModemSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace vexa;

// Each case starts its rate at -1, so the test also shows that ParseModemReply sets the rate on
// every line, not only on CONNECT. A line with no speed gives 0. "CONNECT 28800/ARQ" gives 28800,
// so text after the digits is ignored. An echoed "ATZ" and "RING" both give None.
TEST(ModemRepliesTest, ResultLines)
{
    struct Case {
        const char* line;
        TModemReply reply;
        int32_t rate;
    };
    const Case cases[] = {
        {"OK", TModemReply::Ok, 0},
        {"CONNECT 9600", TModemReply::Connect, 9600},
        {"CONNECT 28800/ARQ", TModemReply::Connect, 28800},
        {"CONNECT", TModemReply::Connect, 0},
        {"BUSY", TModemReply::Busy, 0},
        {"NO CARRIER", TModemReply::NoCarrier, 0},
        {"NO DIALTONE", TModemReply::NoDialtone, 0},
        {"NO ANSWER", TModemReply::NoAnswer, 0},
        {"ERROR", TModemReply::Error, 0},
        {"ATZ", TModemReply::None, 0},
        {"RING", TModemReply::None, 0},
    };
    for (const Case& c : cases) {
        int32_t rate = -1;
        EXPECT_EQ(ParseModemReply(QString::fromLatin1(c.line), rate), c.reply) << c.line;
        EXPECT_EQ(rate, c.rate) << c.line;
    }
}

// A number that is accepted loses its spaces, brackets and hyphens, and the letters w, p and t
// become upper case: "+49 (0)412-345" becomes "+490412345". An empty number is accepted and gives
// an empty result. A refused number leaves the result empty and reports the character it refused.
TEST(DialStringTest, OnlyDialCharactersReachTheModem)
{
    struct Case {
        const char* number;
        bool ok;
        const char* dialable;
        QChar refused;
    };
    const Case cases[] = {
        {"+49 (0)412-345", true, "+490412345", QChar()},
        {"0,,123*#w9p1t", true, "0,,123*#W9P1T", QChar()},
        {"", true, "", QChar()},
        {"0412;H0", false, "", QChar(';')},
        {"0412\rATH", false, "", QChar('\r')},
        {"04a", false, "", QChar('a')},
    };
    for (const Case& c : cases) {
        QString dialable;
        QChar refused;
        EXPECT_EQ(DialableNumber(QString::fromLatin1(c.number), dialable, refused), c.ok) << c.number;
        EXPECT_EQ(dialable, QString::fromLatin1(c.dialable)) << c.number;
        // The refused character is compared only on failure, because none of these cases says what
        // it holds after a success.
        if (!c.ok) {
            EXPECT_EQ(refused, c.refused) << c.number;
        }
    }
    // The message quotes the refused character inside the fixed sentence.
    EXPECT_EQ(RefusedDialCharText(QChar(';')),
              "The telephone number contains the character \";\", which cannot be dialled.");
}

// A new INI file gives the defaults ATZ, ATDT, 57600 and 60 seconds. The changed values are then
// written and read back through the same QSettings object.
TEST(ModemSettingsTest, DefaultsAndRoundTrip)
{
    TempDir dir;
    QSettings settings(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
    TModemSettings modem = ReadModemSettings(settings);
    EXPECT_EQ(modem.InitCommand, "ATZ");
    EXPECT_EQ(modem.DialPrefix, "ATDT");
    EXPECT_EQ(modem.PortRate, 57600);
    EXPECT_EQ(modem.DialTimeoutSeconds, 60);
    modem.InitCommand = "AT&F";
    modem.DialPrefix = "ATDP";
    modem.PortRate = 19200;
    modem.DialTimeoutSeconds = 90;
    WriteModemSettings(settings, modem);
    const TModemSettings read = ReadModemSettings(settings);
    EXPECT_EQ(read.InitCommand, "AT&F");
    EXPECT_EQ(read.DialPrefix, "ATDP");
    EXPECT_EQ(read.PortRate, 19200);
    EXPECT_EQ(read.DialTimeoutSeconds, 90);
}
