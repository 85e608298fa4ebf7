/*
 * Encodes and decodes peer frames. Each frame is a 4-byte little-endian length that counts the
 * bytes after it, then a one-byte kind, a 4-byte sender id and a kind-specific body. The
 * TPeerFrame factories build frames, and EncodePeerFrame writes them. TPeerFrameReader::Next takes
 * frames one at a time off the front of its buffer. After one bad frame the reader stays malformed
 * for good.
 */
#include "platform/peerlink/PeerFrame.h"

#include <QtEndian>

namespace vexa {

namespace {

void AppendU32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

uint32_t U32At(const QByteArray& in, qsizetype offset) { return qFromLittleEndian<uint32_t>(in.constData() + offset); }

// The length field a frame of that kind and content size must carry, or 0 when
// the size does not fit the kind.
uint32_t LengthFor(TPeerFrameKind kind, uint32_t contentSize)
{
    switch (kind) {
    case TPeerFrameKind::Message:
        // Kind 1 byte, sender 4, wParam 4 and lParam 4 make 13.
        return 13;
    case TPeerFrameKind::CopyData:
        // After kind and sender come the data kind and a 4-byte content size, then the content; 3
        // content bytes give 16.
        return 13 + contentSize;
    case TPeerFrameKind::Execute:
        // Kind and sender, then the text with no size field of its own, so its end is given by the
        // length alone.
        return 5 + contentSize;
    case TPeerFrameKind::Handled:
        return 5;
    }
    return 0;
}

} // namespace

TPeerFrame TPeerFrame::Message(uint32_t sender, int32_t wParam, int32_t lParam)
{
    TPeerFrame frame;
    frame.Kind = TPeerFrameKind::Message;
    frame.SenderId = sender;
    frame.WParam = wParam;
    frame.LParam = lParam;
    return frame;
}

TPeerFrame TPeerFrame::CopyData(uint32_t sender, uint32_t dataKind, QByteArray data)
{
    TPeerFrame frame;
    frame.Kind = TPeerFrameKind::CopyData;
    frame.SenderId = sender;
    frame.DataKind = dataKind;
    frame.Data = std::move(data);
    return frame;
}

TPeerFrame TPeerFrame::Execute(uint32_t sender, QByteArray text)
{
    TPeerFrame frame;
    frame.Kind = TPeerFrameKind::Execute;
    frame.SenderId = sender;
    frame.Data = std::move(text);
    return frame;
}

TPeerFrame TPeerFrame::Handled(uint32_t sender)
{
    TPeerFrame frame;
    frame.Kind = TPeerFrameKind::Handled;
    frame.SenderId = sender;
    return frame;
}

QByteArray EncodePeerFrame(const TPeerFrame& frame)
{
    const uint64_t contentSize = static_cast<uint64_t>(frame.Data.size());
    // Checking the 64-bit size first keeps the cast to 32 bits below from wrapping.
    if (contentSize > MaxPeerFramePayload)
        return {};
    const uint32_t length = LengthFor(frame.Kind, static_cast<uint32_t>(contentSize));
    // An empty result means the frame cannot be sent: an unknown kind, or a length over
    // MaxPeerFramePayload once headers are added.
    if (length == 0 || length > MaxPeerFramePayload)
        return {};
    QByteArray out;
    // For example CopyData with 3 bytes reserves a length of 16 plus 4, so 20 bytes.
    out.reserve(static_cast<qsizetype>(length) + 4);
    AppendU32(out, length);
    out.append(static_cast<char>(frame.Kind));
    AppendU32(out, frame.SenderId);
    switch (frame.Kind) {
    case TPeerFrameKind::Message:
        AppendU32(out, static_cast<uint32_t>(frame.WParam));
        AppendU32(out, static_cast<uint32_t>(frame.LParam));
        break;
    case TPeerFrameKind::CopyData:
        AppendU32(out, frame.DataKind);
        AppendU32(out, static_cast<uint32_t>(contentSize));
        out.append(frame.Data);
        break;
    case TPeerFrameKind::Execute:
        out.append(frame.Data);
        break;
    case TPeerFrameKind::Handled:
        break;
    }
    return out;
}

TPeerFrameReader::TResult TPeerFrameReader::Next(TPeerFrame& frame)
{
    if (malformed_)
        return TResult::Malformed;
    if (buffer_.size() < 4)
        return TResult::NeedMore;
    const uint32_t length = U32At(buffer_, 0);
    // A length under 5 cannot hold the kind and sender every frame carries.
    if (length < 5 || length > MaxPeerFramePayload) {
        malformed_ = true;
        return TResult::Malformed;
    }
    // The kind is judged as soon as it is there, before the rest arrives.
    if (buffer_.size() >= 5) {
        const auto kind = static_cast<uint8_t>(buffer_.at(4));
        // Only kind bytes 1 to 4 are accepted.
        if (kind < 1 || kind > 4) {
            malformed_ = true;
            return TResult::Malformed;
        }
    }
    // Nothing is taken from the buffer until the whole frame, length field included, has arrived.
    if (buffer_.size() < static_cast<qsizetype>(length) + 4)
        return TResult::NeedMore;

    TPeerFrame read;
    read.Kind = static_cast<TPeerFrameKind>(static_cast<uint8_t>(buffer_.at(4)));
    read.SenderId = U32At(buffer_, 5);
    bool fits = true;
    switch (read.Kind) {
    case TPeerFrameKind::Message:
        fits = length == 13;
        if (fits) {
            read.WParam = static_cast<int32_t>(U32At(buffer_, 9));
            read.LParam = static_cast<int32_t>(U32At(buffer_, 13));
        }
        break;
    case TPeerFrameKind::CopyData:
        // The size field at offset 13 must equal the content that the length leaves, for example 3
        // when the length is 16. The content then starts at offset 17.
        fits = length >= 13 && U32At(buffer_, 13) == length - 13;
        if (fits) {
            read.DataKind = U32At(buffer_, 9);
            read.Data = buffer_.mid(17, static_cast<qsizetype>(length - 13));
        }
        break;
    case TPeerFrameKind::Execute:
        // Execute accepts any length of at least 5; its text starts at offset 9.
        read.Data = buffer_.mid(9, static_cast<qsizetype>(length - 5));
        break;
    case TPeerFrameKind::Handled:
        fits = length == 5;
        break;
    }
    if (!fits) {
        // Once set, malformed_ makes every later call return Malformed without touching the
        // buffer.
        malformed_ = true;
        return TResult::Malformed;
    }
    // Only this frame's bytes are removed, so a following frame already in the buffer is read by
    // the next call.
    buffer_.remove(0, static_cast<qsizetype>(length) + 4);
    frame = std::move(read);
    return TResult::Frame;
}

} // namespace vexa
