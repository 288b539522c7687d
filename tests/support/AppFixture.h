#pragma once
// The real app, headless: the assembled screen on the virtual clock, its final mix captured in
// memory, and helpers to make test samples and find onsets in the mix.

#include <atomic>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "effects/Effects.h"
#include "engine/core/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixCapture.h"
#include "library/Files.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"

namespace testing_support {

inline std::filesystem::path FreshDataFolder() {
    static std::atomic<int> counter{0};
    auto p = std::filesystem::path(QS_TEST_BINARY_DIR) / "data" /
             (std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// Resources with the built-in pictures but no sample packs, so that the app's start-up adds no
// samples of its own to what a test puts into the library.
inline const std::filesystem::path& BuiltInResources() {
    static const std::filesystem::path real = [] {
        const char* r = std::getenv("QUORLAN_RESOURCES_DIR");
        return std::filesystem::path(r ? r : "");
    }();
    return real;
}

inline void UseResources(bool withPacks) {
    static const std::filesystem::path picturesOnly = [] {
        auto f = std::filesystem::path(QS_TEST_BINARY_DIR) / ("pictures-only-" + std::to_string(::getpid()));
        std::filesystem::remove_all(f);
        std::filesystem::create_directories(f);
        if (!BuiltInResources().empty())
            for (const char* folder : {"Icons", "Fonts"})
                if (std::filesystem::exists(BuiltInResources() / folder))
                    std::filesystem::create_directory_symlink(BuiltInResources() / folder, f / folder);
        return f;
    }();
    ::setenv("QUORLAN_RESOURCES_DIR", (withPacks ? BuiltInResources() : picturesOnly).c_str(), 1);
}

inline AppOptions HeadlessOptions() {
    AppOptions o;
    o.headless = true;
    o.dataDir = FreshDataFolder();
    return o;
}

// A mono clip of `frames` samples at `value` (a flat block: its first sample is its onset).
inline std::shared_ptr<engine::AudioClip> BlockClip(const std::string& name, int frames, float value,
                                                    int rate = 44'100) {
    return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(frames), value), 1, rate);
}

// The app after its start-up (the loading screen gone), with the transport stopped and the
// undo history empty.
class AppFixture {
public:
    enum class Packs { None, BuiltIn };
    // `data`: the data folder to start on (a fresh one when empty), so that a second fixture can
    // restart the app on the first one's data.
    explicit AppFixture(Packs packs = Packs::None, const std::filesystem::path& data = {})
        : app_(Prepare(packs, data)), capture_(app_.GetAudio(), 30.0) {
        for (int frame = 0; frame < 600 && !StartedUp(); ++frame) app_.RunFrames(1);
        gc().Stop();
        gc().undoStack.clear();
        gc().redoStack.clear();
    }
    bool StartedUp() { return kv().running && files().loadingScreen && !files().loadingScreen->ActiveSelf(); }

    App& app() { return app_; }
    Kovra& kv() { return *app_.GetScreen().kv; }
    Files& files() { return *app_.GetScreen().files; }
    GlobalControls& gc() { return *app_.GetScreen().gc; }
    Effects& fx() { return *app_.GetScreen().fx; }
    engine::AudioEngine& audio() { return app_.GetAudio(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_.RunFrames(1);
            if (capture_.Capturing()) capture_.Drain(mix_);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }

    // Records the final mix from now on; frames of the mix are numbered on the audio clock.
    void StartRecording() {
        mix_.clear();
        mixStart_ = audio().FramesRendered();
        capture_.Start();
    }
    const std::vector<float>& Mix() {
        capture_.Drain(mix_);
        return mix_;
    }
    // The audio-clock frames at which a channel goes from silence to sound.
    std::vector<std::int64_t> Onsets(int channel = 0, float threshold = 1e-4f) {
        const auto& m = Mix();
        std::vector<std::int64_t> out;
        bool sounding = false;
        for (size_t f = 0; f * 2 + 1 < m.size(); ++f) {
            bool now = std::fabs(m[f * 2 + static_cast<size_t>(channel)]) > threshold;
            if (now && !sounding) out.push_back(mixStart_ + static_cast<std::int64_t>(f));
            sounding = now;
        }
        return out;
    }
    // The sample of a channel at an audio-clock frame (0 outside the recording).
    float At(std::int64_t clockFrame, int channel = 0) {
        const auto& m = Mix();
        std::int64_t f = clockFrame - mixStart_;
        if (f < 0 || static_cast<size_t>(f * 2 + 1) >= m.size()) return 0;
        return m[static_cast<size_t>(f * 2 + channel)];
    }

    // Adds a sample of a type to the library (its type list and the first pack, made if needed)
    // with the sequencer's icon for that type.
    SampleRef AddSample(std::shared_ptr<engine::AudioClip> clip, int typeIndex) {
        auto s = std::make_shared<Sample>(std::move(clip));
        s->sprite = kv().TypeIcon(typeIndex);
        files().TypeList(typeIndex).push_back(s);
        if (files().packs.empty()) files().packs.push_back(std::make_shared<SamPack>("Test Pack"));
        files().packs.front()->samps.push_back(s);
        return s;
    }

private:
    static AppOptions Prepare(Packs packs, const std::filesystem::path& data) {
        UseResources(packs == Packs::BuiltIn);
        AppOptions o = HeadlessOptions();
        if (!data.empty()) o.dataDir = data;
        return o;
    }
    App app_;
    engine::MixCapture capture_;
    std::vector<float> mix_;
    std::int64_t mixStart_ = 0;
};

}  // namespace testing_support
