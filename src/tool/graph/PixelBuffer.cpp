#include "tool/graph/PixelBuffer.h"

#include <algorithm>

namespace vexa {

QImage& TPixelBuffer::Image(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (image_.width() == width && image_.height() == height)
        return image_;
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (needed > capacity_) {
        image_ = QImage();
        storage_.reset();
        // A quarter more, so that a window growing by a few pixels at a time
        // does not move the image each time.
        capacity_ = needed + needed / 4;
        storage_ = std::make_unique<uint32_t[]>(capacity_);
    }
    image_ = QImage(reinterpret_cast<uchar*>(storage_.get()), width, height,
                    static_cast<qsizetype>(width) * static_cast<qsizetype>(sizeof(uint32_t)), QImage::Format_RGB32);
    return image_;
}

} // namespace vexa
