#pragma once
// The thumbnail job: reads a picture file's size from its header (pictures over 64 Mpx are
// refused before a byte is decoded), decodes it and shrinks it by bilinear resampling so its
// longer side is the thumbnail size; all of that on the worker. The main thread makes the
// texture in OnFinished.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "library/ThreadedJob.h"

class Thread_Thumbnails final : public ThreadedJob {
public:
    Thread_Thumbnails(std::filesystem::path file, int size) : file_(std::move(file)), size_(size) {}
    ~Thread_Thumbnails() override { Stop(); }

    void ThreadFunction() override;
    void OnFinished() override;

    // The thumbnail's size for a source of w x h: the longer side `size`, the other in
    // proportion, never below 1.
    static void ThumbnailSize(int w, int h, int size, int& outW, int& outH);
    // Bilinear resampling of a w x h image (bottom row first) to dw x dh.
    static std::vector<engine::Color32> Resample(std::span<const engine::Color32> src, int w, int h, int dw, int dh);

    int _iWidth = 0, _iHeight = 0;
    int _iBaseWidth = 0, _iBaseHeight = 0;
    std::shared_ptr<engine::Picture> _tResult;  // after OnFinished; null when it failed
    std::string error;                          // why it failed

private:
    const std::filesystem::path file_;
    const int size_;
    std::vector<engine::Color32> _tTextureResized;
};
