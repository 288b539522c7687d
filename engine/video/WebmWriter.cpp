/*
 * Turns RGBA pictures into a WebM clip through FFmpeg: swscale converts each one to YUV 4:2:0, a
 * libvpx encoder compresses it, and the muxer writes the resulting packets to the file. The calls
 * go Open, then Add for each picture, then Finish; Add and Finish refuse to run before a
 * successful Open or after Finish has begun. All of them work on one Impl, whose single frame and
 * packet are reused from picture to picture.
 */
#include "engine/video/WebmWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct WebmWriter::Impl {
    AVFormatContext* format = nullptr;
    // Owned here, unlike `stream`, which belongs to `format` and is freed with it.
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    int width = 0;
    int height = 0;
    // The frame number a picture gets when Add is given a negative `at`: after one placed at 10,
    // the next lands on 11.
    std::int64_t next = 0;
    bool headerWritten = false;
    bool finished = false;

    ~Impl() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            // Freeing the format context does not close its file, so that comes first. After a
            // completed Finish `pb` is already null and this is skipped.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Hands every packet the encoder has ready to the file.
    bool Drain(std::string& error) {
        // One picture may yield no packet or several, so this asks until the encoder has nothing
        // more to give.
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            // Both are normal ends: EAGAIN means the encoder wants another picture, EOF that it
            // has been flushed by Finish.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) {
                error = "the encoder failed (" + AvError(r) + ")";
                return false;
            }
            // The encoder counts in frames, the stream in the unit the muxer settled on when the
            // header was written. With milliseconds, frame 3 at 30 per second becomes 100.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so it needs no unref
            // before the next round.
            const int w = av_interleaved_write_frame(format, packet);
            if (w < 0) {
                error = "the clip cannot be written (" + AvError(w) + ")";
                return false;
            }
        }
    }
};

WebmWriter::WebmWriter() : impl_(std::make_unique<Impl>()) {}
WebmWriter::~WebmWriter() = default;

bool WebmWriter::Open(const std::filesystem::path& file, int width, int height, int framesPerSecond, Codec which,
                      std::string& error) {
    Impl& d = *impl_;
    // This level holds for the whole process, not just for this writer.
    av_log_set_level(AV_LOG_ERROR);  // the encoder's banner is no news
    // 4:2:0 stores colour at half the width and height, hence the even sizes.
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || framesPerSecond <= 0) {
        error = "a clip needs an even width and height and a frame rate";
        return false;
    }
    d.width = width;
    d.height = height;
    const std::string path = file.string();
    if (avformat_alloc_output_context2(&d.format, nullptr, "webm", path.c_str()) < 0 || !d.format) {
        error = "WebM cannot be written here";
        return false;
    }
    const AVCodec* encoder = avcodec_find_encoder_by_name(which == Codec::VP9 ? "libvpx-vp9" : "libvpx");
    if (!encoder) {
        error = which == Codec::VP9 ? "no VP9 encoder (libvpx-vp9)" : "no VP8 encoder (libvpx)";
        return false;
    }
    d.stream = avformat_new_stream(d.format, nullptr);
    d.codec = avcodec_alloc_context3(encoder);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (!d.stream || !d.codec || !d.frame || !d.packet) {
        error = "out of memory";
        return false;
    }
    d.codec->width = width;
    d.codec->height = height;
    d.codec->time_base = AVRational{1, framesPerSecond};
    d.codec->framerate = AVRational{framesPerSecond, 1};
    d.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most two seconds between key frames: 60 frames at 30 per second.
    d.codec->gop_size = framesPerSecond * 2;
    d.codec->thread_count = 2;
    // Constant quality, and the encoder's fast settings: still pictures of a screen with text.
    d.codec->bit_rate = 0;
    av_opt_set(d.codec->priv_data, "crf", "30", 0);
    av_opt_set(d.codec->priv_data, "deadline", "realtime", 0);
    av_opt_set(d.codec->priv_data, "cpu-used", "8", 0);
    // For VP9 a zero bit rate makes crf alone decide the quality; VP8 gets a target rate to go
    // with it.
    if (which == Codec::VP8) d.codec->bit_rate = 2'000'000;
    // Has to be set before the encoder is opened, which is when it prepares its header data.
    if (d.format->oformat->flags & AVFMT_GLOBALHEADER) d.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(d.codec, encoder, nullptr);
    if (r < 0) {
        error = "the encoder does not start (" + AvError(r) + ")";
        return false;
    }
    avcodec_parameters_from_context(d.stream->codecpar, d.codec);
    d.stream->time_base = d.codec->time_base;
    d.frame->format = AV_PIX_FMT_YUV420P;
    d.frame->width = width;
    d.frame->height = height;
    if (av_frame_get_buffer(d.frame, 0) < 0) {
        error = "out of memory";
        return false;
    }
    d.sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                           nullptr, nullptr);
    if (!d.sws) {
        error = "no colour conversion";
        return false;
    }
    // Opened only once the encoder and the conversion are ready, so a failure before this point
    // leaves no file behind.
    r = avio_open(&d.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) {
        error = "cannot write " + path + " (" + AvError(r) + ")";
        return false;
    }
    r = avformat_write_header(d.format, nullptr);
    if (r < 0) {
        error = "cannot write the clip's header (" + AvError(r) + ")";
        return false;
    }
    d.headerWritten = true;
    return true;
}

bool WebmWriter::Add(const std::uint8_t* rows, int stride, std::string& error, std::int64_t at) {
    Impl& d = *impl_;
    if (!d.headerWritten || d.finished) {
        error = "the clip is not open";
        return false;
    }
    // The encoder may still hold the previous picture's buffer; this gives the frame a fresh one
    // in that case, so that drawing over it cannot alter a picture waiting to be encoded.
    if (av_frame_make_writable(d.frame) < 0) {
        error = "out of memory";
        return false;
    }
    const std::uint8_t* src[4] = {rows, nullptr, nullptr, nullptr};
    const int srcStride[4] = {stride, 0, 0, 0};
    sws_scale(d.sws, src, srcStride, 0, d.height, d.frame->data, d.frame->linesize);
    d.frame->pts = at >= 0 ? at : d.next;
    d.next = d.frame->pts + 1;
    const int r = avcodec_send_frame(d.codec, d.frame);
    if (r < 0) {
        error = "the encoder refused a picture (" + AvError(r) + ")";
        return false;
    }
    return d.Drain(error);
}

bool WebmWriter::Finish(std::string& error) {
    Impl& d = *impl_;
    if (!d.headerWritten || d.finished) {
        error = "the clip is not open";
        return false;
    }
    // Set before the flush, so even a Finish that fails cannot be repeated.
    d.finished = true;
    // A null frame tells the encoder that no more pictures come, and Drain then collects those it
    // held back. The trailer has to follow the last of these packets.
    avcodec_send_frame(d.codec, nullptr);
    if (!d.Drain(error)) return false;
    const int r = av_write_trailer(d.format);
    if (r < 0) {
        error = "cannot finish the clip (" + AvError(r) + ")";
        return false;
    }
    avio_closep(&d.format->pb);
    return true;
}

}  // namespace engine
