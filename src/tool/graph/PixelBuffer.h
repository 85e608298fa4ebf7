#pragma once
// Storage for an image that is drawn again and again at about the same size
// (the graph's curve image follows the window). The storage only grows, with
// room to spare, and is kept and cleared whole when made, so an image a pixel
// wider or narrower lies on pages already in place instead of asking the
// system for fresh ones (a page fault for every 4 KB touched).

#include <QImage>

#include <cstdint>
#include <memory>

namespace vexa {

class TPixelBuffer {
public:
    // An RGB32 image of that size over the kept storage (its pixels are left
    // as they were). Images handed out earlier are no longer valid.
    QImage& Image(int width, int height);
    // The image last handed out (null before the first).
    const QImage& Current() const { return image_; }
    QImage& Current() { return image_; }

private:
    std::unique_ptr<uint32_t[]> storage_;
    size_t capacity_ = 0;
    QImage image_;
};

} // namespace vexa
