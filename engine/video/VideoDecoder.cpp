/*
 * Reads one clip through FFmpeg and hands out its pictures as RGBA pixels with times in ticks from
 * the stream's start. Open and OpenBytes differ in where the data comes from; both end in
 * Impl::OpenUrl, which checks container, codec, size and length and readies the codec. Next then
 * alternates between asking the codec for a finished picture and feeding it another packet, and
 * Convert turns each picture into a VideoFrame. The state in Impl has no lock, so calls on one
 * decoder must not overlap.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/NumberText.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

// Convert copies rows of width * 4 bytes straight into the Color32 storage.
static_assert(sizeof(Color32) == 4, "a pixel is four bytes, r g b a");

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string Seconds(Ticks t) { return FormatFixed(TicksToSeconds(t), 1) + " s"; }

// One tick as a fraction of a second, for av_rescale_q: 1500 units of 1/1000 s become 1.5 *
// kTicksPerSecond ticks.
constexpr AVRational kTickBase{1, static_cast<int>(kTicksPerSecond)};
constexpr int kIoBufferSize = 32 * 1024;

}  // namespace

// Owns the raw FFmpeg handles. Whatever stage opening reached, the destructor frees what exists,
// so the error paths just return. The I/O context keeps a pointer to this object, so it must not
// move while open.
struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    // In units of timeBase, not ticks.
    std::int64_t startPts = 0;
    std::span<const std::uint8_t> bytes;
    std::size_t readAt = 0;
    bool draining = false;
    bool ended = false;
    int width = 0;
    int height = 0;
    Ticks length = 0;
    // Holds unless the stream states a usable frame rate.
    Ticks frameSpan = kTicksPerSecond / 30;
    // The time of the last converted picture; -1 until there is one.
    Ticks lastTime = -1;
    std::vector<std::uint8_t> scratch;  // the scaler's padded rows, reused frame to frame

    // The free calls accept null handles. The format goes before the I/O it reads through. With
    // custom I/O, closing the format leaves `io` alone, and its buffer is freed through io->buffer
    // because FFmpeg may have replaced the one first handed over.
    ~Impl() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // FFmpeg's read callback over `bytes`. With 100,000 bytes and requests of 32,768, three reads
    // are full, the fourth gives 1,696 and the next reports the end; the end needs AVERROR_EOF,
    // not 0.
    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        Impl& d = *static_cast<Impl*>(opaque);
        const std::size_t left = d.bytes.size() - d.readAt;
        if (left == 0) return AVERROR_EOF;
        const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(size, 0)));
        std::memcpy(buffer, d.bytes.data() + d.readAt, n);
        d.readAt += n;
        return static_cast<int>(n);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        Impl& d = *static_cast<Impl*>(opaque);
        const auto size = static_cast<std::int64_t>(d.bytes.size());
        // A question about the size, which must not move the read position.
        if (whence & AVSEEK_SIZE) return size;
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = static_cast<std::int64_t>(d.readAt); break;
            case SEEK_END: base = size; break;
            default: return -1;
        }
        // Checked before the addition, so base + offset cannot overflow. With 100 bytes and the
        // position at 40, a relative 60 lands on 100, the end, which is allowed, while -41 is
        // refused and leaves the position as it was.
        if (offset > size || offset < -size) return -1;
        const std::int64_t at = base + offset;
        if (at < 0 || at > size) return -1;
        d.readAt = static_cast<std::size_t>(at);
        return at;
    }

    bool OpenUrl(const char* url, std::string& error) {
        // The container is fixed: a name or a first byte can never pick a playlist, a
        // concatenation or a network protocol that would read other files.
        const AVInputFormat* webm = av_find_input_format("matroska");
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        av_dict_set(&options, "format_whitelist", "matroska,webm", 0);
        const int opened = avformat_open_input(&format, url, webm, &options);
        // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
        // on success and failure alike.
        av_dict_free(&options);
        if (opened < 0) {
            error = "it is not a WebM clip (" + AvError(opened) + ")";
            return false;
        }
        const int found = avformat_find_stream_info(format, nullptr);
        if (found < 0) {
            error = "it cannot be read (" + AvError(found) + ")";
            return false;
        }
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) {
            error = "it holds no pictures";
            return false;
        }
        // Lets the demuxer drop the other streams' packets, such as sound, early; Next still
        // checks the index of each packet.
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        AVStream& st = *format->streams[stream];
        const AVCodecParameters& par = *st.codecpar;
        if (par.codec_id != AV_CODEC_ID_VP8 && par.codec_id != AV_CODEC_ID_VP9) {
            error = "its pictures are not VP8 or VP9";
            return false;
        }
        if (par.width <= 0 || par.height <= 0) {
            error = "its pictures have no size";
            return false;
        }
        // Bounds the memory of a picture before any is allocated: 4096 x 4096 pixels of four bytes
        // are 64 MiB.
        if (par.width > kMaxSide || par.height > kMaxSide) {
            error = "its pictures are " + std::to_string(par.width) + " x " + std::to_string(par.height) +
                    ", more than 4096 x 4096";
            return false;
        }
        width = par.width;
        height = par.height;
        timeBase = st.time_base;
        // The rescaling below and in Convert needs a positive time base.
        if (timeBase.num <= 0 || timeBase.den <= 0) {
            error = "its time base is broken";
            return false;
        }
        startPts = st.start_time != AV_NOPTS_VALUE ? st.start_time : 0;
        // The stream's own duration comes first, then the container's, which counts in
        // AV_TIME_BASE units. With neither, length stays 0, meaning unknown, and Next cannot tell
        // a clip that was cut short.
        if (st.duration != AV_NOPTS_VALUE && st.duration > 0)
            length = av_rescale_q(st.duration, timeBase, kTickBase);
        else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            length = av_rescale_q(format->duration, AV_TIME_BASE_Q, kTickBase);
        if (length < 0) length = 0;  // a length past what the units hold reads as none
        if (length > kMaxLength) {
            error = "it lasts " + Seconds(length) + ", more than 10 minutes";
            return false;
        }
        // The span is the rate turned over: 30000/1001 frames a second gives 1001/30000 s. A rate
        // of 2000/1 fails the test below and keeps the default of 1/30 s. The products are 64-bit,
        // so a large numerator or denominator cannot overflow them.
        const AVRational rate = st.avg_frame_rate.num > 0 && st.avg_frame_rate.den > 0 ? st.avg_frame_rate : st.r_frame_rate;
        // Between 1,000 frames a second and one frame in ten seconds; else the default.
        if (rate.num > 0 && rate.den > 0 && static_cast<std::int64_t>(rate.num) <= 1000LL * rate.den &&
            static_cast<std::int64_t>(rate.den) <= 10LL * rate.num)
            frameSpan = av_rescale_q(1, AVRational{rate.den, rate.num}, kTickBase);

        const AVCodec* decoder = avcodec_find_decoder(par.codec_id);
        codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!codec || avcodec_parameters_to_context(codec, &par) < 0) {
            error = "no decoder for its pictures";
            return false;
        }
        codec->thread_count = 1;  // the player's worker is the one thread that decodes
        const int ready = avcodec_open2(codec, decoder, nullptr);
        if (ready < 0) {
            error = "its pictures cannot be decoded (" + AvError(ready) + ")";
            return false;
        }
        // One packet and one frame serve the whole clip; Next empties them after each use.
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame) {
            error = "out of memory";
            return false;
        }
        return true;
    }

    // Fills `out` from the decoded frame. The size must still be the one found at opening, since
    // the buffers and the player's texture follow it. lastTime moves on only after success.
    bool Convert(VideoFrame& out, std::string& error) {
        if (frame->width != width || frame->height != height || frame->format < 0) {
            error = "its picture size changes within the clip";
            return false;
        }
        std::int64_t pts = frame->best_effort_timestamp;
        Ticks t = 0;
        if (pts == AV_NOPTS_VALUE) {
            // A picture without a timestamp follows the last one by a span: after 1.00 s at 25
            // frames a second it gets 1.04 s.
            t = lastTime < 0 ? 0 : lastTime + frameSpan;
        } else {
            // From the stream's start; a frame stamped before it shows at once.
            const std::int64_t start = std::max<std::int64_t>(startPts, 0);
            // With a start of 40, a stamp of 100 becomes 60 and a stamp of 20 becomes 0.
            pts = pts > start ? pts - start : 0;
            // Past the longest clip in the stream's own units: refused before the ticks could overflow.
            if (pts > av_rescale_q(kMaxLength + kTicksPerSecond, kTickBase, timeBase)) {
                error = "it lasts more than 10 minutes";
                return false;
            }
            t = av_rescale_q(pts, timeBase, kTickBase);
        }
        if (t < 0) t = 0;
        // The check in stream units leaves a second of slack; this one applies the exact limit.
        if (t > kMaxLength) {
            error = "it lasts more than 10 minutes";
            return false;
        }
        // Returns the same context while the pixel format stays, and a new one if the format
        // changes between pictures.
        sws = sws_getCachedContext(sws, width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            error = "its pixel format cannot be shown";
            return false;
        }
        out.width = width;
        out.height = height;
        out.time = t;
        out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // The scaler's vector loops may write past a row's end, so it writes into rows padded to
        // 64 bytes (and a spare row) and the rows are copied out, bottom row first.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // A width of 100 takes 400 bytes, rounded up to 448; a width of 16 takes exactly 64 and
        // stays.
        const std::size_t stride = (rowBytes + 63) / 64 * 64;
        scratch.resize(stride * (static_cast<std::size_t>(height) + 1));
        std::uint8_t* rows[4] = {scratch.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {static_cast<int>(stride), 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, height, rows, strides);
        auto* pixels = reinterpret_cast<std::uint8_t*>(out.pixels.data());
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                        scratch.data() + static_cast<std::size_t>(y) * stride, rowBytes);
        lastTime = t;
        return true;
    }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {
    // FFmpeg's own chatter about a damaged clip would reach the terminal line by line; the
    // player says once what went wrong.
    static const bool quiet = [] {
        // The log level is global to the process, so it is set once, by the first decoder, and
        // holds for every other use of FFmpeg in the program.
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
}
// Defined here because unique_ptr needs the complete Impl to delete it.
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Gives a missing file or a folder a plain reason instead of FFmpeg's; the error_code form
    // reports trouble without throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "there is no such file";
        return false;
    }
    // "file:" and an absolute path: a colon in the name can never pick another protocol.
    const std::string url = "file:" + std::filesystem::absolute(file, ec).string();
    return impl_->OpenUrl(url.c_str(), error);
}

// The bytes are viewed, not copied: they must stay alive and unchanged for as long as the decoder
// reads.
bool VideoDecoder::OpenBytes(std::span<const std::uint8_t> bytes, std::string& error) {
    Impl& d = *impl_;
    d.bytes = bytes;
    d.format = avformat_alloc_context();
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!d.format || !buffer) {
        // Until avio_alloc_context succeeds the buffer belongs to this function; afterwards the
        // destructor frees it through `io`.
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    d.io = avio_alloc_context(buffer, kIoBufferSize, 0, &d, &Impl::Read, nullptr, &Impl::Seek);
    if (!d.io) {
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    d.format->pb = d.io;
    d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return d.OpenUrl("", error);
}

int VideoDecoder::Width() const { return impl_->width; }
int VideoDecoder::Height() const { return impl_->height; }
Ticks VideoDecoder::Length() const { return impl_->length; }
Ticks VideoDecoder::FrameSpan() const { return impl_->frameSpan; }

// A packet may yield no picture, one or several, so the codec is asked for a picture before each
// read. Callers should stop at the first step that is not Frame, as ClipPlayer's worker does.
VideoDecoder::Step VideoDecoder::Next(VideoFrame& out, std::string& error) {
    Impl& d = *impl_;
    if (!d.codec || d.ended) return Step::End;
    for (;;) {
        int r = avcodec_receive_frame(d.codec, d.frame);
        if (r == 0) {
            const bool ok = d.Convert(out, error);
            // Released whether or not Convert succeeded, so the codec gets its picture buffer
            // back.
            av_frame_unref(d.frame);
            if (!ok) return Step::Failed;
            return Step::Frame;
        }
        // While draining, a request for more input also counts as the end, because no packet is
        // left to send.
        if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && d.draining)) {
            // Two spans of grace: at 25 frames a second with 10 s declared, a last picture at 9.96
            // s passes, since 9.96 + 0.08 reaches 10, while one at 5 s fails.
            d.ended = true;
            // A clip that stops well before the length it declares was cut short.
            if (d.length > 0 && d.lastTime + 2 * d.frameSpan < d.length) {
                // lastTime is still -1 when no picture came at all, which reads as 0.0 s.
                error = "it stops at " + Seconds(std::max<Ticks>(d.lastTime, 0)) + " of its " + Seconds(d.length) +
                        " (the file is cut short)";
                return Step::Failed;
            }
            return Step::End;
        }
        if (r != AVERROR(EAGAIN)) {
            error = "a picture is damaged (" + AvError(r) + ")";
            return Step::Failed;
        }
        r = av_read_frame(d.format, d.packet);
        if (r < 0) {
            if (r != AVERROR_EOF) {
                error = "it cannot be read to its end (" + AvError(r) + ")";
                return Step::Failed;
            }
            // A null packet starts draining, which brings out the pictures the codec still holds
            // back; without it the last ones could be lost.
            avcodec_send_packet(d.codec, nullptr);
            d.draining = true;
            continue;
        }
        if (d.packet->stream_index != d.stream) {
            av_packet_unref(d.packet);
            continue;
        }
        r = avcodec_send_packet(d.codec, d.packet);
        // The codec keeps its own reference to the data, so the packet is emptied at once, before
        // the result is judged, and is ready for the next read.
        av_packet_unref(d.packet);
        if (r < 0 && r != AVERROR(EAGAIN)) {
            error = "a picture is damaged (" + AvError(r) + ")";
            return Step::Failed;
        }
    }
}

}  // namespace engine
