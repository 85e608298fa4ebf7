/*
 * Queued lines are packed into chunks of about ChunkBytes, and bytes_ keeps the total, so handing
 * on and dropping work in whole chunks.
 */
#include "platform/can/virtualbus/VirtualBusSendQueue.h"

namespace vexa {

void TVirtualBusSendQueue::Push(std::string_view line)
{
    // A line that would push the last chunk past ChunkBytes starts a new chunk; a 5000-byte line
    // therefore fills one of its own.
    if (chunks_.empty() || chunks_.back().text.size() + line.size() > ChunkBytes) {
        chunks_.emplace_back();
        chunks_.back().text.reserve(ChunkBytes);
    }
    TChunk& last = chunks_.back();
    last.text.append(line);
    ++last.lines;
    bytes_ += line.size();
}

void TVirtualBusSendQueue::PopFront()
{
    bytes_ -= chunks_.front().text.size();
    chunks_.pop_front();
}

uint64_t TVirtualBusSendQueue::DropOldest(size_t keep)
{
    uint64_t dropped = 0;
    // Because whole chunks go, a drop can leave fewer than keep bytes.
    while (bytes_ > keep) {
        dropped += chunks_.front().lines;
        PopFront();
    }
    return dropped;
}

void TVirtualBusSendQueue::Clear()
{
    chunks_.clear();
    bytes_ = 0;
}

} // namespace vexa
