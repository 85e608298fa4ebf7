#pragma once
// One input of the virtual-bus line fuzz target: the bytes one connection
// writes to our host of the virtual CAN bus.
//
// First the line reader and the line check alone: the bytes are read once
// whole and once in pieces at places the bytes themselves choose; both
// readings give the same lines, the reader never holds more than a line's
// worth, and every line that passes is exactly of the plug-in's form (it
// writes back, from the frame read, to the same text).
//
// Then through the host of this process (on a free local port) to a node of
// Qt's plug-in on channel can0: the bytes and a "\n" are written on one
// connection, and a closing frame after them (on a new connection when a
// "disconnect" line made the host end that one, which takes nothing after
// that line); the node receives exactly the frames on can0 that passed, with
// their identifier, kind and data, then the closing frame and nothing more;
// the host counts the refused lines. Anything else (a sanitizer report, a
// difference, a node that dies) is a finding. Shared by the libFuzzer target
// and the corpus replay test.

#include "FuzzCoreApplication.h"
#include "platform/can/virtualbus/VirtualBusHost.h"
#include "platform/can/virtualbus/VirtualBusLine.h"
#include "platform/can/virtualbus/VirtualBusLineReader.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vexafuzz {

using vexa::TVirtualBusFrame;
using vexa::TVirtualBusLineReader;

inline constexpr uint32_t VirtualBusClosingId = 0x7FE;
inline constexpr int VirtualBusWaitMs = 5000;

inline void CheckLine(bool condition)
{
    if (!condition)
        std::abort();
}

struct TReadLine {
    std::string Text;
    TVirtualBusLineReader::TEnd End;
    bool operator==(const TReadLine&) const = default;
};

inline std::vector<TReadLine> ReadLines(const std::vector<std::string_view>& pieces)
{
    std::vector<TReadLine> lines;
    TVirtualBusLineReader reader;
    const auto take = [&](std::string_view text, TVirtualBusLineReader::TEnd end) {
        CheckLine(text.size() <= vexa::MaxVirtualBusLineLength);
        CheckLine(end != TVirtualBusLineReader::TEnd::Newline || text.find('\n') == std::string_view::npos);
        lines.push_back({std::string(text), end});
    };
    for (const std::string_view piece : pieces) {
        reader.Feed(piece, take);
        CheckLine(reader.Held() <= vexa::MaxVirtualBusLineLength);
    }
    reader.Finish(take);
    CheckLine(reader.Held() == 0);
    return lines;
}

// A frame's text as the plug-in writes it (lower-case hexadecimal), written
// here apart from the host's own writer.
inline std::string ExpectedFrameText(const TVirtualBusFrame& frame)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = std::to_string(frame.Id) + '#';
    text += frame.Remote ? "R" : "";
    text += frame.Extended ? "X" : "";
    text += frame.FlexibleDataRate ? "F" : "";
    text += frame.BitrateSwitch ? "B" : "";
    text += frame.ErrorStateIndicator ? "E" : "";
    text += frame.LocalEcho ? "L" : "";
    text += '#';
    for (uint8_t i = 0; i < frame.Length; ++i) {
        text += digits[frame.Data[i] >> 4];
        text += digits[frame.Data[i] & 0x0F];
    }
    return text;
}

// The frame's text with its data in lower case.
inline std::string LowerCaseData(std::string_view text)
{
    std::string lower(text);
    for (size_t i = lower.rfind('#'); i < lower.size(); ++i)
        if (lower[i] >= 'A' && lower[i] <= 'F')
            lower[i] = static_cast<char>(lower[i] - 'A' + 'a');
    return lower;
}

// What the host takes of a connection's lines: the frames on can0 it passes
// on, the lines it refuses, and whether a "disconnect" line ended the
// connection (nothing after it is taken).
struct THostTakes {
    std::vector<TVirtualBusFrame> Can0;
    size_t Refused = 0;
    bool Ended = false;
};

// Takes a line as the host does, checked to be of the plug-in's form.
inline void TakeLine(const TReadLine& line, THostTakes& takes)
{
    if (takes.Ended)
        return;
    const vexa::TVirtualBusLine read = line.End == TVirtualBusLineReader::TEnd::Newline
                                           ? vexa::ReadVirtualBusLine(line.Text)
                                           : vexa::TVirtualBusLine();
    switch (read.Kind) {
    case vexa::TVirtualBusLineKind::Refused:
        CheckLine(read.Channel == -1 && read.FrameText.empty());
        ++takes.Refused;
        return;
    case vexa::TVirtualBusLineKind::Connect:
    case vexa::TVirtualBusLineKind::Disconnect:
        CheckLine(line.Text == (read.Kind == vexa::TVirtualBusLineKind::Connect ? "connect:can" : "disconnect:can") +
                                   std::to_string(read.Channel));
        takes.Ended = read.Kind == vexa::TVirtualBusLineKind::Disconnect;
        return;
    case vexa::TVirtualBusLineKind::Frame:
        break;
    }
    const auto frame = vexa::ReadVirtualBusFrame(read.FrameText);
    CheckLine(frame.has_value());
    CheckLine(line.Text == "can" + std::to_string(read.Channel) + ':' + std::string(read.FrameText));
    CheckLine(ExpectedFrameText(*frame) == LowerCaseData(read.FrameText));
    CheckLine(frame->Extended ? frame->Id <= 0x1FFFFFFF : frame->Id <= 0x7FF);
    CheckLine(frame->FlexibleDataRate ? frame->Length <= 64 : frame->Length <= 8);
    if (read.Channel == 0)
        takes.Can0.push_back(*frame);
}

inline bool SameFrame(const QCanBusFrame& received, const TVirtualBusFrame& sent)
{
    const bool remote = received.frameType() == QCanBusFrame::RemoteRequestFrame;
    const QByteArray data(reinterpret_cast<const char*>(sent.Data.data()), sent.Length);
    return received.frameId() == sent.Id && received.hasExtendedFrameFormat() == sent.Extended &&
           remote == sent.Remote && received.hasFlexibleDataRateFormat() == sent.FlexibleDataRate &&
           received.hasBitrateSwitch() == sent.BitrateSwitch &&
           received.hasErrorStateIndicator() == sent.ErrorStateIndicator && received.hasLocalEcho() == sent.LocalEcho &&
           (remote || received.payload() == data);
}

struct TVirtualBusResult {
    size_t Frames = 0;   // frames on can0 that reached the node
    size_t Refused = 0;  // lines the host refused
};

// The data of a closing frame: its number, lowest byte first.
inline QByteArray ClosingMark(uint64_t number)
{
    QByteArray mark(8, '\0');
    for (int i = 0; i < 8; ++i)
        mark[i] = static_cast<char>(number >> (8 * i));
    return mark;
}

// Takes in the frames that reach the node until the closing frame of this
// identifier and mark comes; returns the frames before it. None of them is an
// error frame, none comes after it, and the node stays connected.
inline std::vector<QCanBusFrame> TakeUntilClosing(QCanBusDevice& node, uint32_t closingId, const QByteArray& mark)
{
    std::vector<QCanBusFrame> received;
    bool closed = false;
    CheckLine(PumpEventsUntil([&] {
        for (const QCanBusFrame& frame : node.readAllFrames()) {
            CheckLine(!closed);
            CheckLine(frame.frameType() != QCanBusFrame::ErrorFrame);
            if (frame.frameId() == closingId && frame.payload() == mark)
                closed = true;
            else
                received.push_back(frame);
        }
        return closed;
    }, VirtualBusWaitMs));
    CheckLine(node.state() == QCanBusDevice::ConnectedState);
    return received;
}

// Writes the bytes through a bench (`write` returns the frames that reached
// its node): exactly the expected frames reach the node, and the end that
// reads the bytes (the host, or our node) counts the refused lines. Returns
// the frames' number.
template <typename Reader, typename Write>
size_t CheckPassedOn(const Reader& reader, Write write, std::string_view bytes,
                     const std::vector<TVirtualBusFrame>& expected, size_t refused)
{
    const uint64_t refusedBefore = reader.RefusedLines();
    const std::vector<QCanBusFrame> received = write(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    CheckLine(received.size() == expected.size());
    for (size_t i = 0; i < received.size(); ++i)
        CheckLine(SameFrame(received[i], expected[i]));
    CheckLine(reader.RefusedLines() - refusedBefore == refused);
    return received.size();
}

// The host on a free local port, a node of Qt's plug-in on its can0 and the
// connection that writes the inputs, all on this thread.
class TVirtualBusBench {
public:
    TVirtualBusBench()
    {
        CheckLine(host_.Listen(0));
        const QString url = QStringLiteral("tcp://127.0.0.1:%1/can0").arg(host_.Port());
        node_.reset(QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), url));
        CheckLine(node_ && node_->connectDevice());
        ConnectWriter();
        CheckLine(PumpUntil([this] { return node_->state() == QCanBusDevice::ConnectedState; }));
        // The host passes frames to the node once it has taken its "connect" in.
        CheckLine(PumpUntil([this] {
            writer_->write("can0:2047##\n");
            bool seen = false;
            for (const QCanBusFrame& frame : node_->readAllFrames())
                seen = seen || frame.frameId() == 2047;
            return seen;
        }));
        Close();
    }

    // Writes the bytes and a "\n", then the closing frame; returns the frames
    // that reached the node before the closing frame. When the bytes make
    // the host end the connection (`ended`), the closing frame goes on a new
    // one once it has.
    std::vector<QCanBusFrame> Write(const QByteArray& bytes, bool ended)
    {
        writer_->write(bytes);
        writer_->write("\n");
        if (ended) {
            CheckLine(PumpUntil([this] { return writer_->state() == QAbstractSocket::UnconnectedState; }));
            ConnectWriter();
        }
        return Close();
    }

    const vexa::TVirtualBusHost& Host() const { return host_; }

private:
    // The connection that writes the inputs; it joins a channel, as a node
    // must to stay on the bus, where no frame is written.
    void ConnectWriter()
    {
        writer_ = std::make_unique<QTcpSocket>();
        writer_->connectToHost(QHostAddress::LocalHost, host_.Port());
        CheckLine(PumpUntil([this] { return writer_->state() == QAbstractSocket::ConnectedState; }));
        writer_->write("connect:can9\n");
    }

    // Writes a closing frame of its own number and takes the frames in until
    // it comes.
    std::vector<QCanBusFrame> Close()
    {
        const QByteArray mark = ClosingMark(++closings_);
        writer_->write("can0:" + QByteArray::number(VirtualBusClosingId) + "##" + mark.toHex() + "\n");
        return TakeUntilClosing(*node_, VirtualBusClosingId, mark);
    }

    template <typename Done>
    static bool PumpUntil(Done done)
    {
        return PumpEventsUntil(done, VirtualBusWaitMs);
    }

    vexa::TVirtualBusHost host_;
    std::unique_ptr<QCanBusDevice> node_;
    std::unique_ptr<QTcpSocket> writer_;
    uint64_t closings_ = 0;
};

inline TVirtualBusResult FuzzVirtualBusLines(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The reader alone: whole, and in pieces of 1 to 256 bytes that the bytes choose.
    const std::vector<TReadLine> whole = ReadLines({bytes});
    std::vector<std::string_view> pieces;
    for (size_t at = 0, i = 0; at < size; ++i) {
        const size_t length = 1 + static_cast<uint8_t>(bytes[i % size]);
        pieces.push_back(bytes.substr(at, length));
        at += length;
    }
    CheckLine(ReadLines(pieces) == whole);

    // What the host takes: the lines of the bytes ended by the "\n" after them.
    THostTakes takes;
    for (const TReadLine& line : ReadLines({std::string(bytes) + '\n'}))
        TakeLine(line, takes);

    EnsureCoreApplication();
    static TVirtualBusBench bench;
    TVirtualBusResult result;
    result.Refused = takes.Refused;
    result.Frames = CheckPassedOn(
        bench.Host(), [&](const QByteArray& written) { return bench.Write(written, takes.Ended); }, bytes, takes.Can0,
        takes.Refused);
    return result;
}

} // namespace vexafuzz
