#pragma once
// Microphone capture into a clip that fills as audio arrives. Captured audio is mono (mixed
// down) at the rate asked for.
//
//   auto clip = mic.Start("", false, 601, 44100);   // the default device, at most 601 s
//   ... mic.Position("")  frames captured so far
//   mic.End("");
//
// A looping capture wraps to the start of its clip; a non-looping one stops when it reaches the
// clip's length and keeps its position at the length, so nothing recorded is lost. One capture
// runs at a time; starting another ends the first.
//
// Where audio comes from is a CaptureBackend: SDL's capture device for real use, or a feed for
// headless runs and tests (a WAV file's samples, or silence), or none at all that delivers samples in step with
// the audio clock. Main-thread API; backends deliver on their own thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioEngine;

struct MicrophoneCaps {
    int minRate = 0;  // 0 and 0: any rate
    int maxRate = 0;
};

// Receives captured mono frames, on the backend's thread.
using CaptureSink = std::function<void(const float* mono, int frames)>;

class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    virtual std::vector<std::string> Devices() const = 0;
    // The device an empty name stands for.
    virtual std::string DefaultDevice() const = 0;
    virtual MicrophoneCaps Caps(const std::string& device) const = 0;
    // Starts delivering mono frames at `rate` to `sink`; an empty string on success.
    virtual std::string Open(const std::string& device, int rate, CaptureSink sink) = 0;
    // Stops delivering. After it returns the sink may still be called for at most one buffer.
    virtual void Close() = 0;
};

// SDL's capture devices.
std::unique_ptr<CaptureBackend> MakeSdlCapture();
// No device at all, as on a machine without a microphone (headless runs without a feed).
std::unique_ptr<CaptureBackend> MakeNoCapture();
// A feed that plays `mono` (at `rate`) into the capture as the engine renders, then silence.
// Its one device is `deviceName`; its caps are the feed's rate (any rate for an empty feed,
// which is silence).
std::unique_ptr<CaptureBackend> MakeFeedCapture(AudioEngine& engine, std::vector<float> mono, int rate,
                                                std::string deviceName);
// A feed from a WAV (or any readable audio) file, mixed down to mono. Null, with `error` filled,
// when the file cannot be read.
std::unique_ptr<CaptureBackend> MakeFileFeedCapture(AudioEngine& engine, const std::filesystem::path& file,
                                                    std::string& error);

class Microphone {
public:
    explicit Microphone(std::unique_ptr<CaptureBackend> backend);
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    std::vector<std::string> Devices() const;
    std::string DefaultDevice() const;
    // An empty name is the default device.
    MicrophoneCaps Caps(const std::string& device) const;

    // A clip of lengthSeconds * rate mono frames that fills as audio arrives; null (logged) for
    // a bad length or rate or a device that cannot open.
    std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int lengthSeconds, int rate);
    // Frames written so far (a looping capture: where the next frame goes). A capture that
    // stopped at its length keeps it until End; 0 after End or for another device.
    std::int64_t Position(const std::string& device) const;
    bool IsRecording(const std::string& device) const;
    void End(const std::string& device);

private:
    struct Session;
    std::string Resolve(const std::string& device) const;
    bool Matches(const std::string& device) const;

    std::unique_ptr<CaptureBackend> backend_;
    std::shared_ptr<Session> session_;
};

}  // namespace engine
