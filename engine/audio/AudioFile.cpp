#include "engine/audio/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileIo.h"
#include "engine/core/Log.h"

namespace engine {

std::mutex& SoundFileOpenLock() {
    static std::mutex lock;
    return lock;
}

namespace {

// Longer files are refused rather than allocated: an hour of 8-channel audio at 192 kHz.
constexpr sf_count_t kMaxValues = sf_count_t{1} << 32;

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

// libsndfile reads what there is of a WAV or AIFF file whose sample chunk is cut short and only
// notes it in its log, as "data : 40000 (should be 19978)". A chunk that claims more bytes than
// the file holds is a truncated file; 0 and 0xFFFFFFFF are the "length unknown" marks of
// streaming writers, not truncation.
bool SampleChunkTruncated(SNDFILE* file) {
    std::string log(4096, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    log.resize(log.find('\0'));
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string_view line(log.data() + at, end - at);
        at = end + 1;
        if (line.substr(0, 6) != "data :" && line.substr(0, 6) != "SSND :") continue;
        const std::size_t should = line.find("(should be ");
        if (should == std::string_view::npos) continue;
        std::uint64_t claimed = 0, actual = 0;
        const char* claimedAt = line.data() + 6;
        while (*claimedAt == ' ') ++claimedAt;
        const char* actualAt = line.data() + should + 11;
        if (std::from_chars(claimedAt, line.data() + line.size(), claimed).ec != std::errc() ||
            std::from_chars(actualAt, line.data() + line.size(), actual).ec != std::errc())
            continue;
        if (claimed != 0 && claimed != 0xFFFFFFFFu && actual < claimed) return true;
    }
    return false;
}

// libsndfile keeps the reason why an open failed in globals of its own, which every failing
// open overwrites, and files are opened on several loader threads at once: opens take turns,
// so that a failure's reason is its own. Only the header is read under the lock; the samples
// are decoded side by side.
SNDFILE* OpenForReading(const std::filesystem::path& path, SF_INFO& info, std::string& error) {
    std::lock_guard turn(SoundFileOpenLock());
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) error = sf_strerror(nullptr);
    return f;
}

ClipLoadResult Fail(const std::filesystem::path& path, const std::string& why) {
    return {nullptr, "Cannot load " + path.string() + ": " + why};
}

std::atomic<double> maxSampleSeconds{kDefaultMaxSampleSeconds};

std::string SecondsText(double seconds) {
    const auto whole = static_cast<long long>(std::floor(seconds));
    if (whole % 60 == 0 && whole >= 60) return std::to_string(whole / 60) + (whole == 60 ? " minute" : " minutes");
    return std::to_string(whole) + (whole == 1 ? " second" : " seconds");
}

// NaN and infinities become silence; returns how many there were.
std::size_t ZeroNonFinite(std::vector<float>& samples) {
    std::size_t count = 0;
    for (float& v : samples) {
        if (!std::isfinite(v)) {
            v = 0.0f;
            ++count;
        }
    }
    return count;
}

// Reads every frame as floats, or as 16-bit integers (directly for sources of 16 bits or
// fewer; with `round32` from 32-bit reads rounded to 16 bits). The header's length is only a
// claim: the buffer grows block by block with what is really decoded, so a small file that
// claims hours of audio costs no more than it holds.
template <class T>
sf_count_t ReadFrames(SNDFILE* file, const SF_INFO& info, std::vector<T>& out, bool round32) {
    constexpr sf_count_t kBlockFrames = 1 << 16;
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<int> deep;
    sf_count_t read = 0;
    while (read < info.frames) {
        const sf_count_t want = std::min(kBlockFrames, info.frames - read);
        out.resize(static_cast<std::size_t>(read + want) * channels);
        T* to = out.data() + read * info.channels;
        sf_count_t got = 0;
        if constexpr (std::is_same_v<T, float>) {
            got = sf_readf_float(file, to, want);
        } else if (!round32) {
            got = sf_readf_short(file, to, want);
        } else {
            deep.resize(static_cast<std::size_t>(want) * channels);
            got = sf_readf_int(file, deep.data(), want);
            for (sf_count_t k = 0; k < got * info.channels; ++k) {
                // libsndfile gives the samples left-justified in 32 bits.
                const std::int64_t rounded = (static_cast<std::int64_t>(deep[static_cast<std::size_t>(k)]) + 0x8000) >> 16;
                to[k] = static_cast<std::int16_t>(std::min<std::int64_t>(rounded, 32767));
            }
        }
        if (got <= 0) break;
        read += got;
    }
    out.resize(static_cast<std::size_t>(read) * channels);
    return read;
}

}  // namespace

const std::vector<std::string>& AudioFileExtensions() {
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> out = {"aif", "ogg"};
        int count = 0;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(int));
        for (int k = 0; k < count; ++k) {
            SF_FORMAT_INFO format{};
            format.format = k;
            if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof(format)) != 0 || !format.extension) continue;
            // Headerless data cannot be opened without being told its layout.
            if (std::string_view(format.extension) == "raw") continue;
            out.emplace_back(format.extension);
        }
        return out;
    }();
    return extensions;
}

bool IsAudioFileName(const std::filesystem::path& path) {
    const std::vector<std::string>& extensions = AudioFileExtensions();
    std::string ext = path.extension().string();
    if (ext.size() < 2) return false;
    ext.erase(0, 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

ClipLoadResult LoadAudioClip(const std::filesystem::path& path, SampleStorage storage, LengthLimit lengthLimit) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Fail(path, "no such file");
    SF_INFO info{};
    std::string openError;
    SndFile file(OpenForReading(path, info, openError));
    if (!file) return Fail(path, openError);
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0)
        return Fail(path, "the file has no usable channel count, rate or length");
    if (SampleChunkTruncated(file.get())) return Fail(path, "the file is truncated");
    if (info.frames == SF_COUNT_MAX || info.frames * info.channels > kMaxValues) return Fail(path, "the file is too long");
    // Refused before its samples are allocated: memory stays proportional to what is kept.
    const double limit = MaxSampleSeconds();
    if (lengthLimit == LengthLimit::MaxSampleSeconds &&
        static_cast<double>(info.frames) > limit * static_cast<double>(info.samplerate))
        return Fail(path, "it is longer than the limit of " + SecondsText(limit) + " (" +
                              std::to_string(info.frames / info.samplerate) + " seconds)");

    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const bool shallow = subtype == SF_FORMAT_PCM_16 || subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_U8;
    const bool deep = subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32;
    const bool pcm16 = shallow || (storage == SampleStorage::Pcm16 && deep);
    std::vector<float> floats;
    std::vector<std::int16_t> shorts;
    sf_count_t read = 0;
    if (pcm16) {
        read = ReadFrames(file.get(), info, shorts, !shallow);
    } else {
        read = ReadFrames(file.get(), info, floats, false);
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) return Fail(path, sf_strerror(file.get()));
    if (read < info.frames)
        return Fail(path, "the file is truncated (" + std::to_string(read) + " of " + std::to_string(info.frames) +
                              " frames)");
    // Integers are always finite.
    if (const std::size_t bad = ZeroNonFinite(floats); bad > 0)
        Log::Error("Replaced " + std::to_string(bad) + " non-finite sample values in " + path.string() + " by silence");
    auto clip = pcm16 ? AudioClip::FromPcm16(path.stem().string(), std::move(shorts), info.channels, info.samplerate)
                      : AudioClip::FromSamples(path.stem().string(), std::move(floats), info.channels, info.samplerate);
    if (!clip) return Fail(path, "the audio does not make a clip");
    return {std::move(clip), {}};
}

void SetMaxSampleSeconds(double seconds) {
    maxSampleSeconds.store(std::isfinite(seconds) && seconds > 0 ? seconds : kDefaultMaxSampleSeconds);
}

double MaxSampleSeconds() { return maxSampleSeconds.load(); }

std::optional<std::filesystem::path> PathFromFileUrl(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (url.substr(0, kScheme.size()) == kScheme) {
        std::string_view rest = url.substr(kScheme.size());
        if (rest.substr(0, 10) == "localhost/") rest.remove_prefix(9);
        if (rest.empty()) return std::nullopt;
        return std::filesystem::path(rest);
    }
    if (url.empty() || url.find("://") != std::string_view::npos) return std::nullopt;
    return std::filesystem::path(url);
}

std::optional<long long> WavFileFrames(const std::filesystem::path& path) {
    SF_INFO info{};
    std::string error;
    SndFile file(OpenForReading(path, info, error));
    if (!file || (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV) return std::nullopt;
    return static_cast<long long>(info.frames);
}

struct WavStreamWriter::State {
    TempFileBeside temp;
    SNDFILE* file = nullptr;
    std::filesystem::path path;
    int channels = 0;
    sf_count_t rate = 0;
    sf_count_t framesSinceHeader = 0;
    // The first failure of a system call under libsndfile, which reports only that one happened.
    std::string ioError;
};

namespace {

// libsndfile writes through these, on our descriptor and through the file seam, so that every
// failed write is seen with its reason.
using WavState = WavStreamWriter::State;

sf_count_t VioLength(void* user) {
    struct stat st{};
    if (::fstat(static_cast<WavState*>(user)->temp.Fd(), &st) != 0) return -1;
    return st.st_size;
}

sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
    return ::lseek(static_cast<WavState*>(user)->temp.Fd(), offset, whence);
}

sf_count_t VioRead(void* to, sf_count_t count, void* user) {
    const ssize_t n = ::read(static_cast<WavState*>(user)->temp.Fd(), to, static_cast<std::size_t>(count));
    return n < 0 ? 0 : n;
}

sf_count_t VioWrite(const void* from, sf_count_t count, void* user) {
    auto* state = static_cast<WavState*>(user);
    if (std::string error = io::WriteAll(state->temp.Fd(), from, static_cast<std::size_t>(count)); !error.empty()) {
        if (state->ioError.empty()) state->ioError = error;
        return 0;
    }
    return count;
}

sf_count_t VioTell(void* user) { return ::lseek(static_cast<WavState*>(user)->temp.Fd(), 0, SEEK_CUR); }

SF_VIRTUAL_IO kVio{VioLength, VioSeek, VioRead, VioWrite, VioTell};

}  // namespace

WavStreamWriter::WavStreamWriter() = default;

WavStreamWriter::~WavStreamWriter() { Discard(); }

bool WavStreamWriter::IsOpen() const { return state_ && state_->file; }

std::string WavStreamWriter::Open(const std::filesystem::path& path, int channels, int rate, WavFormat format) {
    Discard();
    if (channels < 1 || rate < 1) return "Cannot write " + path.string() + ": bad channel count or rate";
    auto state = std::make_unique<State>();
    state->path = path;
    state->channels = channels;
    state->rate = rate;
    if (std::string error = state->temp.Create(path); !error.empty()) return "Cannot write " + path.string() + ": " + error;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == WavFormat::Pcm16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    {
        // In turn with the others, so that a failure's reason is this open's (see OpenForReading).
        std::lock_guard turn(SoundFileOpenLock());
        state->file = sf_open_virtual(&kVio, SFM_WRITE, &info, state.get());
        if (!state->file) {
            const std::string why = state->ioError.empty() ? sf_strerror(nullptr) : state->ioError;
            return "Cannot write " + path.string() + ": " + why;
        }
    }
    sf_command(state->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // A float file would carry a PEAK chunk stamped with the wall-clock time: two runs of the
    // same song must write the same bytes.
    sf_command(state->file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    state_ = std::move(state);
    return {};
}

std::string WavStreamWriter::Write(std::span<const float> interleaved) {
    if (!IsOpen()) return "Cannot write: no WAV file is open";
    const auto channels = static_cast<std::size_t>(state_->channels);
    if (interleaved.size() % channels != 0)
        return "Cannot write " + state_->path.string() + ": " + std::to_string(interleaved.size()) +
               " values are not whole frames";
    const auto frames = static_cast<sf_count_t>(interleaved.size() / channels);
    if (frames > 0 && (sf_writef_float(state_->file, interleaved.data(), frames) != frames || !state_->ioError.empty())) {
        std::string error = "Cannot write " + state_->path.string() + ": " +
                            (state_->ioError.empty() ? std::string(sf_strerror(state_->file)) : state_->ioError);
        Discard();
        return error;
    }
    // The header is brought up to date after every second of sound, so a run cut off without
    // warning leaves a temporary file whose header counts all but its last second.
    state_->framesSinceHeader += frames;
    if (state_->framesSinceHeader >= state_->rate) {
        state_->framesSinceHeader = 0;
        sf_command(state_->file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
        if (!state_->ioError.empty()) {
            std::string error = "Cannot write " + state_->path.string() + ": " + state_->ioError;
            Discard();
            return error;
        }
    }
    return {};
}

std::string WavStreamWriter::CloseFile(State& state) {
    // Closing writes the final header; its failure is a broken file.
    const int closed = sf_close(state.file);
    state.file = nullptr;
    if (!state.ioError.empty()) return "Cannot write " + state.path.string() + ": " + state.ioError;
    if (closed != 0) return "Cannot write " + state.path.string() + ": " + sf_error_number(closed);
    return {};
}

std::string WavStreamWriter::Finish() {
    if (!IsOpen()) return "Cannot write: no WAV file is open";
    std::unique_ptr<State> state = std::move(state_);
    if (std::string error = CloseFile(*state); !error.empty()) return error;
    if (std::string error = state->temp.Commit(); !error.empty()) return "Cannot write " + state->path.string() + ": " + error;
    return {};
}

std::string WavStreamWriter::FinishAs(const std::function<std::filesystem::path()>& pick, bool replace,
                                      std::filesystem::path& published) {
    if (!IsOpen()) return "Cannot write: no WAV file is open";
    std::unique_ptr<State> state = std::move(state_);
    if (std::string error = CloseFile(*state); !error.empty()) return error;
    if (std::string error = state->temp.CommitAs(pick, replace, published); !error.empty()) return "Cannot write: " + error;
    return {};
}

void WavStreamWriter::Discard() {
    if (!state_) return;
    if (state_->file) sf_close(state_->file);
    state_.reset();  // the temporary file closes and deletes itself
}

std::string WriteWavFile(const std::filesystem::path& path, std::span<const float> interleaved, int channels,
                         int rate, WavFormat format) {
    if (channels < 1 || rate < 1 || interleaved.size() % static_cast<std::size_t>(channels) != 0)
        return "Cannot write " + path.string() + ": bad channel count, rate or sample count";
    WavStreamWriter writer;
    if (std::string error = writer.Open(path, channels, rate, format); !error.empty()) return error;
    if (std::string error = writer.Write(interleaved); !error.empty()) return error;
    return writer.Finish();
}

}  // namespace engine
