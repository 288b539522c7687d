/*
 * Splits the making of a thumbnail between two threads, with plain members as the hand-over. The
 * worker fills the sizes and the pixel buffer, and the completion step turns them into a texture.
 * No lock guards those members: the base class's done flag, set and read under its mutex, orders
 * the worker's writes before the main thread's reads. A failed or cancelled job leaves the buffer
 * empty, and that is how the second stage knows there is nothing to make.
 */
#include "library/Thread_Thumbnails.h"

#include <algorithm>
#include <cmath>

#include <SDL_thread.h>

#include "engine/render/ImageSize.h"

void Thread_Thumbnails::ThumbnailSize(int w, int h, int size, int& outW, int& outH) {
    if (w <= 0 || h <= 0 || size <= 0) {
        outW = outH = 1;
        return;
    }
    // The longer side is capped but never enlarged: 4000 x 3000 at size 256 gives 256 x 192, while
    // 100 x 50 stays 100 x 50.
    if (w >= h) {
        outW = std::min(size, w);
        outH = static_cast<int>(std::lround(static_cast<double>(h) * outW / w));
    } else {
        outH = std::min(size, h);
        outW = static_cast<int>(std::lround(static_cast<double>(w) * outH / h));
    }
    // A very thin picture can round to nothing: 1000 x 1 at size 100 gives a height of lround(0.1)
    // = 0, raised to 1 here.
    outW = std::max(outW, 1);
    outH = std::max(outH, 1);
}

std::vector<engine::Color32> Thread_Thumbnails::Resample(std::span<const engine::Color32> src, int w, int h, int dw, int dh) {
    std::vector<engine::Color32> out(static_cast<size_t>(dw) * static_cast<size_t>(dh));
    if (w <= 0 || h <= 0 || src.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return out;
    const double sx = static_cast<double>(w) / dw, sy = static_cast<double>(h) / dh;
    auto at = [&](int x, int y) -> const engine::Color32& { return src[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
    for (int y = 0; y < dh; ++y) {
        // Pixel centres are matched, not corners: from 4 rows to 2, target row 0 reads at 0.5 * 2
        // - 0.5 = 0.5, midway between source rows 0 and 1. The clamp keeps edge samples inside the
        // picture.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, static_cast<double>(h - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, h - 1);
        const double ty = fy - y0;
        for (int x = 0; x < dw; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, static_cast<double>(w - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, w - 1);
            const double tx = fx - x0;
            const engine::Color32 &a = at(x0, y0), &b = at(x1, y0), &c = at(x0, y1), &d = at(x1, y1);
            auto mix = [&](std::uint8_t p, std::uint8_t q, std::uint8_t r, std::uint8_t s) {
                const double top = p + (q - p) * tx, bottom = r + (s - r) * tx;
                return static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
            };
            out[static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)] = {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g),
                                                                                              mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
        }
    }
    return out;
}

void Thread_Thumbnails::ThreadFunction() {
    // A failed decode leaves an error text in SDL's storage for this thread, which only SDL's
    // own threads free when they end.
    struct ThreadStorage {
        ~ThreadStorage() { SDL_TLSCleanup(); }
    } storage;
    const std::optional<engine::ImageSize> size = engine::ReadImageSize(file_, error);
    if (!size || CancelRequested()) return;
    // Widened to 64 bits before the multiplication, since the product of two large sides can
    // exceed 32 bits.
    if (std::int64_t{size->width} * size->height > engine::kMaxLoadPixels) {
        error = "too large";
        return;
    }
    std::shared_ptr<engine::Texture> high = engine::Texture::Load(file_, error);
    if (!high || CancelRequested()) return;
    _iBaseWidth = high->Width();
    _iBaseHeight = high->Height();
    ThumbnailSize(_iBaseWidth, _iBaseHeight, size_, _iWidth, _iHeight);
    _tTextureResized = Resample(high->Pixels32(), _iBaseWidth, _iBaseHeight, _iWidth, _iHeight);
}

void Thread_Thumbnails::OnFinished() {
    // Update calls this again on each poll after the end, so an existing result is kept.
    if (_tResult || _tTextureResized.empty() || CancelRequested()) return;
    auto texture = std::make_shared<engine::Texture>(_iWidth, _iHeight);
    texture->SetPixels32(_tTextureResized);
    _tTextureResized.clear();
    _tResult = std::make_shared<engine::Picture>(texture, file_.stem().string());
}
