#pragma once
// One input of the peer-link fuzz target: the bytes of one connection between
// the tool and the simulator, read once whole and once split into pieces at
// places the bytes themselves choose. Both readings must give the same frames
// and the same end (waiting for more or malformed), and every frame read must
// encode back to the bytes it was read from. Anything else (a sanitizer report,
// a difference) is a finding. Shared by the libFuzzer target and the corpus
// replay test.

#include "platform/peerlink/PeerFrame.h"

#include <cstdlib>
#include <vector>

namespace vexafuzz {

struct TPeerReading {
    std::vector<QByteArray> Frames;
    vexa::TPeerFrameReader::TResult End = vexa::TPeerFrameReader::TResult::NeedMore;
};

// Hands the pieces to a reader one after another, taking every frame as soon
// as it is whole.
inline TPeerReading ReadPieces(const std::vector<QByteArray>& pieces)
{
    TPeerReading reading;
    vexa::TPeerFrameReader reader;
    for (const QByteArray& piece : pieces) {
        reader.Append(piece);
        vexa::TPeerFrame frame;
        while ((reading.End = reader.Next(frame)) == vexa::TPeerFrameReader::TResult::Frame)
            reading.Frames.push_back(vexa::EncodePeerFrame(frame));
        if (reading.End == vexa::TPeerFrameReader::TResult::Malformed)
            break;
    }
    return reading;
}

// Returns how many frames the connection held before its end.
inline size_t FuzzPeerFrames(const uint8_t* data, size_t size)
{
    const QByteArray stream(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TPeerReading whole = ReadPieces({stream});

    // The pieces: each byte of the stream (taken in turn) says how long the
    // next piece is, 1 to 16 bytes.
    std::vector<QByteArray> pieces;
    for (qsizetype at = 0, i = 0; at < stream.size(); ++i) {
        const qsizetype length = 1 + static_cast<uint8_t>(stream.at(i % stream.size())) % 16;
        pieces.push_back(stream.mid(at, length));
        at += length;
    }
    const TPeerReading split = ReadPieces(pieces);
    if (split.Frames != whole.Frames || split.End != whole.End)
        std::abort();

    // Every frame was read from the stream's bytes in order.
    qsizetype at = 0;
    for (const QByteArray& encoded : whole.Frames) {
        if (encoded.isEmpty() || stream.mid(at, encoded.size()) != encoded)
            std::abort();
        at += encoded.size();
    }
    return whole.Frames.size();
}

} // namespace vexafuzz
