#pragma once
// One frame between two peers on a local socket: the stand-in for a window
// message sent with SendMessage, for WM_COPYDATA and for a DDE execute. Every
// frame but "handled" is answered with a "handled" frame on the same
// connection once the receiver has dealt with it.
//
// Layout (all numbers little-endian):
//
//   offset  size  field
//   0       4     length: the number of bytes after this field (5 .. 65536)
//   4       1     kind: 1 message "VEXAsimIPCmsg", 2 copy data, 3 DDE execute,
//                 4 handled
//   5       4     sender id: the sending peer's process id (its stand-in for a
//                 window handle)
//   kind 1  9     4  WParam (32 bits)
//           13    4  LParam (32 bits)                      length = 13
//   kind 2  9     4  dwData (32 bits)
//           13    4  byte count n
//           17    n  the bytes                             length = 13 + n
//   kind 3  9     n  the macro text, UTF-8, to the end     length = 5 + n
//   kind 4  -        nothing more                          length = 5
//
// A frame whose length exceeds 65536, whose kind is unknown or whose length
// does not fit its kind is malformed: the receiver closes that connection and
// acts on nothing of it.

#include <QByteArray>

#include <cstdint>

namespace vexa {

enum class TPeerFrameKind : uint8_t { Message = 1, CopyData = 2, Execute = 3, Handled = 4 };

// The most bytes a frame may carry after its length field.
inline constexpr uint32_t MaxPeerFramePayload = 65536;
// The bytes before a frame's own content: length, kind and sender id.
inline constexpr uint32_t PeerFrameHeaderSize = 9;

struct TPeerFrame {
    TPeerFrameKind Kind = TPeerFrameKind::Handled;
    uint32_t SenderId = 0;
    // Message.
    int32_t WParam = 0;
    int32_t LParam = 0;
    // Copy data.
    uint32_t DataKind = 0;
    // Copy data: the bytes; execute: the macro text (UTF-8).
    QByteArray Data;

    static TPeerFrame Message(uint32_t sender, int32_t wParam, int32_t lParam);
    static TPeerFrame CopyData(uint32_t sender, uint32_t dataKind, QByteArray data);
    static TPeerFrame Execute(uint32_t sender, QByteArray text);
    static TPeerFrame Handled(uint32_t sender);
};

// The frame's bytes; empty when its content makes it longer than a frame may be.
QByteArray EncodePeerFrame(const TPeerFrame& frame);

// Takes the bytes of a connection as they come and gives whole frames.
class TPeerFrameReader {
public:
    enum class TResult { NeedMore, Frame, Malformed };

    void Append(const QByteArray& bytes) { buffer_.append(bytes); }
    // The next whole frame, if there is one. After Malformed the reader stays
    // malformed: the connection is to be closed.
    TResult Next(TPeerFrame& frame);
    qsizetype Buffered() const { return buffer_.size(); }

private:
    QByteArray buffer_;
    bool malformed_ = false;
};

} // namespace vexa
