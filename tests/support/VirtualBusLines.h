#pragma once
// Lines of Qt's virtual CAN bus for the tests of its host and its nodes:
// every form that the plug-in's nodes write (seen on the bus between two of
// them), what a hostile node may write to the host instead, and what a hostile
// host may write to its nodes. HostileBusWrites() are whole writes of a node
// after it joined can0: each is written on a connection of its own, which is
// then closed (WriteAsHostileNode).

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

#include <string>
#include <vector>

namespace vexa::test {

struct TWellFormedBusLine {
    const char* line;  // as a node writes it, without "\n"
    int channel;
    const char* frame;  // what the host passes on ("" for connect and disconnect)
};

// A flexible-data-rate frame of 64 bytes; and the longest line a node
// writes, with the largest identifier and every flag such a frame may carry.
inline const std::string LongFrameLine = "can1:257#FB#" + std::string(128, '9');
inline const std::string LongestFrameLine = "can9:536870911#XFBEL#" + std::string(128, 'e');

inline const std::vector<TWellFormedBusLine>& WellFormedBusLines()
{
    static const std::vector<TWellFormedBusLine> lines = {
        {"connect:can0", 0, ""},
        {"can0:291##0102abcd", 0, "291##0102abcd"},
        {"can0:2047##", 0, "2047##"},
        {"can0:0##", 0, "0##"},
        {"can0:419361024#X#0102030405060708", 0, "419361024#X#0102030405060708"},
        {"can0:5#X#01", 0, "5#X#01"},
        {"can0:85#R#", 0, "85#R#"},
        {"can0:86#R#0000000000000000", 0, "86#R#0000000000000000"},
        {"can0:536870911#RX#000000", 0, "536870911#RX#000000"},
        {"can1:256#F#787878787878787878787878", 1, "256#F#787878787878787878787878"},
        {LongFrameLine.c_str(), 1, LongFrameLine.c_str() + 5},
        {"can1:258#FE#7a7a", 1, "258#FE#7a7a"},
        {"can9:28036591#XFBE#0101010101010101", 9, "28036591#XFBE#0101010101010101"},
        {"can0:940##0A0B", 0, "940##0A0B"},
        // Frames with local echo, as Qt 6.4's plug-in writes them.
        {"can0:768#L#01", 0, "768#L#01"},
        {"can0:768#XL#01", 0, "768#XL#01"},
        {"can1:768#FEL#0102", 1, "768#FEL#0102"},
        {"can1:768#XFBEL#0102030405060708090a0b0c", 1, "768#XFBEL#0102030405060708090a0b0c"},
        {"can0:5#RL#0000", 0, "5#RL#0000"},
        {"can0:5#RXL#", 0, "5#RXL#"},
        {LongestFrameLine.c_str(), 9, LongestFrameLine.c_str() + 5},
        {"disconnect:can1", 1, ""},
    };
    return lines;
}

struct THostileBusWrite {
    const char* name;
    QByteArray bytes;
};

inline std::vector<THostileBusWrite> HostileBusWrites()
{
    return {
        {"no fields", QByteArrayLiteral("can0:garbage\n")},
        {"empty frame", QByteArrayLiteral("can0:\n")},
        {"no data field", QByteArrayLiteral("can0:291#\n")},
        {"bad hex", QByteArrayLiteral("can0:291##0g1z\n")},
        {"odd hex", QByteArrayLiteral("can0:291##012\n")},
        {"nine data bytes", QByteArrayLiteral("can0:291##010203040506070809\n")},
        {"identifier too large", QByteArrayLiteral("can0:4294967296#X#01\n")},
        {"flags out of order", QByteArrayLiteral("can0:291#XR#\n")},
        {"echo flag first", QByteArrayLiteral("can0:291#LX#01\n")},
        {"100,000 characters", "can0:291##" + QByteArray(100000, 'a') + "\n"},
        {"binary bytes", QByteArray("can0:\x01\xff#\x80\x00#\x7f\xfe\n", 14)},
        {"empty line", QByteArrayLiteral("\n")},
        {"without newline", QByteArrayLiteral("can0:291##01")},
    };
}

// What a host that is not ours may write to a node in place of a frame's
// text ("291##0102"), each ending its line: none of them may end the node's
// program. A line cut by the end of the connection, and an endless line, are
// the tests' own.
inline std::vector<THostileBusWrite> HostileHostWrites()
{
    return {
        {"no fields", QByteArrayLiteral("garbage\n")},
        {"empty line", QByteArrayLiteral("\n")},
        {"no data field", QByteArrayLiteral("291#\n")},
        {"empty identifier", QByteArrayLiteral("##01\n")},
        {"bad hex", QByteArrayLiteral("291##0g1z\n")},
        {"odd hex", QByteArrayLiteral("291##012\n")},
        {"nine data bytes", QByteArrayLiteral("291##010203040506070809\n")},
        {"identifier too large", QByteArrayLiteral("4294967296#X#01\n")},
        {"standard identifier above 0x7FF", QByteArrayLiteral("2048##01\n")},
        {"flags out of order", QByteArrayLiteral("291#XR#\n")},
        {"echo flag first", QByteArrayLiteral("291#LX#01\n")},
        {"a node's line", QByteArrayLiteral("can0:291##01\n")},
        {"100,000 characters", "291##" + QByteArray(100000, 'a') + "\n"},
        {"binary bytes", QByteArray("\x01\xff#\x80\x00#\x7f\xfe\n", 9)},
    };
}

// Connects to the host on 127.0.0.1:port, joins can0, writes `bytes`, waits
// until they are sent and closes. False when it could not connect or write.
inline bool WriteAsHostileNode(quint16 port, const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return false;
    socket.write("connect:can0\n");
    socket.write(bytes);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(5000))
            return false;
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

} // namespace vexa::test
