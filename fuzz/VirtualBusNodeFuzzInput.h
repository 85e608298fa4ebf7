#pragma once
// One input of the virtual-bus node fuzz target: the bytes that a host of the
// virtual CAN bus, ours or any other process's, writes to our node of it.
//
// The bytes, a "\n" and a closing frame are written on the host's end of the
// node's connection (a plain socket of this process on a free local port);
// the node receives exactly the lines of the bytes that are a frame's text of
// the plug-in's form, with their identifier, kind and data, then the closing
// frame and nothing more, counts every other line as refused and stays
// connected. Anything else (a sanitizer report, a difference, a node that
// ends) is a finding. Shared by the libFuzzer target and the corpus replay
// test.

#include "FuzzCoreApplication.h"
#include "VirtualBusLineFuzzInput.h"
#include "platform/can/virtualbus/VirtualBusNode.h"

#include <QCanBusFrame>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string>
#include <vector>

namespace vexafuzz {

inline constexpr uint32_t VirtualBusNodeClosingId = 0x7FD;

// Our node on can0 of a host that is a plain socket of this process.
class TVirtualBusNodeBench {
public:
    TVirtualBusNodeBench()
    {
        CheckLine(server_.listen(QHostAddress::LocalHost, 0));
        node_ = std::make_unique<vexa::TVirtualBusNode>(QStringLiteral("tcp://127.0.0.1:%1/can0").arg(server_.serverPort()));
        CheckLine(node_->connectDevice());
        CheckLine(PumpEventsUntil([this] { return server_.hasPendingConnections(); }, VirtualBusWaitMs));
        host_.reset(server_.nextPendingConnection());
        QByteArray joined;
        CheckLine(PumpEventsUntil([&] {
            joined += host_->readAll();
            return node_->state() == QCanBusDevice::ConnectedState && joined == "connect:can0\n";
        }, VirtualBusWaitMs));
    }

    // Writes the bytes and a "\n", then the closing frame; returns the frames
    // that reached the node before the closing frame.
    std::vector<QCanBusFrame> Write(const QByteArray& bytes)
    {
        host_->write(bytes);
        host_->write("\n");
        return Close();
    }

    const vexa::TVirtualBusNode& Node() const { return *node_; }

private:
    // Writes a closing frame of its own number and takes the frames in until it comes.
    std::vector<QCanBusFrame> Close()
    {
        const QByteArray mark = ClosingMark(++closings_);
        host_->write(QByteArray::number(VirtualBusNodeClosingId) + "##" + mark.toHex() + "\n");
        return TakeUntilClosing(*node_, VirtualBusNodeClosingId, mark);
    }

    QTcpServer server_;
    std::unique_ptr<vexa::TVirtualBusNode> node_;
    std::unique_ptr<QTcpSocket> host_;
    uint64_t closings_ = 0;
};

inline TVirtualBusResult FuzzVirtualBusNode(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // What the node takes: the frames of the lines of the bytes ended by the
    // "\n" after them.
    std::vector<vexa::TVirtualBusFrame> expected;
    TVirtualBusResult result;
    for (const TReadLine& line : ReadLines({std::string(bytes) + '\n'})) {
        const auto frame = line.End == vexa::TVirtualBusLineReader::TEnd::Newline ? vexa::ReadVirtualBusFrame(line.Text)
                                                                                  : std::nullopt;
        if (frame) {
            CheckLine(line.Text.size() <= vexa::MaxVirtualBusLineLength);
            expected.push_back(*frame);
        } else {
            ++result.Refused;
        }
    }

    EnsureCoreApplication();
    static TVirtualBusNodeBench bench;
    result.Frames = CheckPassedOn(bench.Node(), [](const QByteArray& written) { return bench.Write(written); }, bytes,
                                  expected, result.Refused);
    CheckLine(bench.Node().LostFrames() == 0);
    return result;
}

} // namespace vexafuzz
