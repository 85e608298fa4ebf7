// The frame layout of the peer sockets: each kind's bytes, and the frames a
// receiver must refuse.

#include "platform/peerlink/PeerFrame.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The bytes are little-endian: 0x1234 gives 34 12 00 00.
QByteArray U32(uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The length counts the kind byte and the body but not its own four bytes. Handled(9) gives 1 + 4
// = 5.
QByteArray Frame(uint32_t length, uint8_t kind, const QByteArray& rest)
{
    return U32(length) + QByteArray(1, static_cast<char>(kind)) + rest;
}

} // namespace

TEST(PeerFrame, EachKindHasItsLayout)
{
    // Message: kind, sender, wParam and lParam, so 1 + 4 + 4 + 4 = 13. The lParam -2 is written as
    // its two's complement, 0xFFFFFFFE.
    EXPECT_EQ(EncodePeerFrame(TPeerFrame::Message(0x1234, 5, -2)),
              Frame(13, 1, U32(0x1234) + U32(5) + U32(0xFFFFFFFE)));
    // CopyData adds an explicit byte count before the data: 1 + 4 + 4 + 4 + 3 = 16. Execute has no
    // count; its text runs to the frame's end.
    EXPECT_EQ(EncodePeerFrame(TPeerFrame::CopyData(7, 0, "a|b")), Frame(16, 2, U32(7) + U32(0) + U32(3) + "a|b"));
    EXPECT_EQ(EncodePeerFrame(TPeerFrame::Execute(7, "[x]")), Frame(8, 3, U32(7) + "[x]"));
    EXPECT_EQ(EncodePeerFrame(TPeerFrame::Handled(9)), Frame(5, 4, U32(9)));
}

TEST(PeerFrame, ReadsBackWhatWasWrittenInPieces)
{
    // The list holds a wParam near the int maximum and an empty CopyData, so both edges are
    // checked.
    const TPeerFrame frames[] = {TPeerFrame::Message(1, 0x7FFFFFFA, 4711), TPeerFrame::CopyData(2, 0, "/tmp/b.idt|VEXA"),
                                 TPeerFrame::Execute(3, "[FileOpen(\"/a.idt\")]"), TPeerFrame::Handled(4),
                                 TPeerFrame::CopyData(5, 3, QByteArray())};
    QByteArray all;
    for (const TPeerFrame& frame : frames)
        all += EncodePeerFrame(frame);
    TPeerFrameReader reader;
    std::vector<TPeerFrame> read;
    // One byte at a time: a frame is given only when it is whole.
    for (char byte : all) {
        reader.Append(QByteArray(1, byte));
        TPeerFrame frame;
        TPeerFrameReader::TResult result;
        // Every whole frame is drained after each byte. The loop must stop at NeedMore, never at
        // Malformed.
        while ((result = reader.Next(frame)) == TPeerFrameReader::TResult::Frame)
            read.push_back(frame);
        ASSERT_EQ(result, TPeerFrameReader::TResult::NeedMore);
    }
    ASSERT_EQ(read.size(), std::size(frames));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Kind, frames[i].Kind);
        EXPECT_EQ(read[i].SenderId, frames[i].SenderId);
        EXPECT_EQ(read[i].WParam, frames[i].WParam);
        EXPECT_EQ(read[i].LParam, frames[i].LParam);
        EXPECT_EQ(read[i].DataKind, frames[i].DataKind);
        EXPECT_EQ(read[i].Data, frames[i].Data);
    }
    // Nothing is left over once the last frame is taken.
    EXPECT_EQ(reader.Buffered(), 0);
}

TEST(PeerFrame, RefusesWhatDoesNotFit)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"longer than 64 KB", U32(65537)},
        {"shorter than its header", Frame(4, 4, U32(1).left(3))},
        {"unknown kind", Frame(5, 9, U32(1))},
        {"kind zero", Frame(5, 0, U32(1))},
        {"message of the wrong length", Frame(9, 1, U32(1) + U32(5))},
        {"copy data whose count is not its size", Frame(16, 2, U32(1) + U32(0) + U32(4) + "abc")},
        {"copy data without its count", Frame(9, 2, U32(1) + U32(0))},
        {"handled with more", Frame(6, 4, U32(1) + "x")},
    };
    for (const Case& c : cases) {
        TPeerFrameReader reader;
        // The 16 zero bytes are appended so the reader has enough bytes and cannot answer
        // NeedMore. It must judge the frame itself.
        reader.Append(c.bytes + QByteArray(16, '\0'));
        TPeerFrame frame;
        EXPECT_EQ(reader.Next(frame), TPeerFrameReader::TResult::Malformed) << c.what;
        // It stays refused.
        EXPECT_EQ(reader.Next(frame), TPeerFrameReader::TResult::Malformed) << c.what;
    }
}

TEST(PeerFrame, ContentBeyondTheLimitIsNotWritten)
{
    // 65523 bytes of data make a length of 13 + 65523 = 65536, plus 4 for the prefix gives 65540.
    // One more byte would make the length 65537, and the result is empty.
    EXPECT_TRUE(EncodePeerFrame(TPeerFrame::CopyData(1, 0, QByteArray(65536 - 13, 'x'))).size() == 65540);
    EXPECT_TRUE(EncodePeerFrame(TPeerFrame::CopyData(1, 0, QByteArray(65536 - 12, 'x'))).isEmpty());
    EXPECT_TRUE(EncodePeerFrame(TPeerFrame::Execute(1, QByteArray(65536, 'x'))).isEmpty());
}
