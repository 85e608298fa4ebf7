#pragma once
// TVirtualBusSendQueue: the lines the host of a virtual CAN bus holds for one
// node beyond what it has handed to the node's connection, oldest first, in
// chunks of whole lines. The oldest lines can be dropped to make room, which
// a connection's own buffer does not allow.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vexa {

class TVirtualBusSendQueue {
public:
    // The size a chunk is given; a line longer than a chunk gets one of its own.
    static constexpr size_t ChunkBytes = 4096;

    // Appends a whole line (with its "\n").
    void Push(std::string_view line);

    bool Empty() const { return chunks_.empty(); }
    size_t Bytes() const { return bytes_; }

    // The oldest chunk (whole lines), and its removal once it is handed on.
    std::string_view Front() const { return chunks_.front().text; }
    void PopFront();

    // Drops the oldest chunks until at most `keep` bytes are left; returns
    // the number of lines dropped.
    uint64_t DropOldest(size_t keep);

    void Clear();

private:
    struct TChunk {
        std::string text;
        uint64_t lines = 0;
    };

    std::deque<TChunk> chunks_;
    size_t bytes_ = 0;
};

} // namespace vexa
