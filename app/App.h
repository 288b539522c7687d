#pragma once
// The application: assembles the one screen, then runs it in a window or headless under the
// script driver.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppAudio.h"
#include "app/Options.h"
#include "app/Screen.h"
#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiInput.h"

class App : public ScriptHost {
public:
    explicit App(AppOptions options);
    ~App() override;

    // Runs until the window is closed or the script ends; returns the exit code.
    int Run();

    // The window's size at start for a display's usable area: as large as fits 80 % of it, in
    // the canvas's 16:9 shape (the window can then be resized; the canvas letterboxes); on a
    // display narrower than kSmallDisplayWidth, the whole usable area.
    static constexpr int kSmallDisplayWidth = 1366;
    struct WindowSize {
        int width;
        int height;
    };
    static WindowSize StartWindowSize(int usableWidth, int usableHeight);

    engine::Runtime& GetRuntime() { return runtime_; }
    engine::UiInput& GetInput() { return *input_; }
    // The window's renderer, or the headless memory surface (made on first use when headless).
    engine::Renderer* GetRenderer() { return renderer_.get(); }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    engine::AudioEngine& GetAudio() { return audio_->Engine(); }
    // The parts of the assembled screen.
    const Screen& GetScreen() const { return screen_; }

    // ScriptHost
    void RunFrames(int count) override;
    double FrameSeconds() const override;
    int StopSignal() const override;
    std::string TouchReadiness(engine::Object& target) override;
    engine::Object* Resolve(std::string_view path) override;
    std::string Tap(engine::Object& target) override;
    std::string Press(engine::Object& target) override;
    std::string Release(engine::Object& target) override;
    std::string Drag(engine::Object& target, float dx, float dy) override;
    std::string Set(engine::Object& target, const std::string& value) override;
    std::string Screenshot(const std::string& file) override;
    std::string WriteLog(const std::string& file) override;
    std::string StartRecording(const std::string& file) override;
    std::string StopRecording() override;
    std::string Key(const std::string& key) override;
    std::string Type(const std::string& text) override;
    std::string Pinch(engine::Object& target, float factor) override;
    void Seed(unsigned long long seed) override;
    bool CloseWindow() override;
    bool QuitRequested() const override { return quitRequested_; }

private:
    int RunWindow();
    int RunHeadless();
    void Assemble();
    // UI: the input service and the drawing, registered with the runtime.
    void WireUi();
    std::string EnsureRenderer();
    void HandleWindowEvent(const void* sdlEvent, bool& running);
    // Where the script driver's finger goes down on `target`, or an error.
    std::string TouchPoint(engine::Object& target, engine::Vec2& point);

    // Declared before the runtime so that they outlive it: components may still look the
    // services up while the screen is torn down.
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::UiInput> input_;
    bool drawEveryFrame_ = false;  // the window draws (when its frame changed); headless runs on screenshots
    bool redrawWindow_ = false;    // the window system asked for a frame
    bool windowChanged_ = false;   // a new frame was shown since the loop last looked
    bool quitRequested_ = false;   // the user closed the window and answered its question
    std::uint64_t shownFingerprint_ = 0;  // of the frame on the window
    struct ScriptPress {
        int finger;
        engine::Vec2 point;
    };
    std::map<const engine::Object*, ScriptPress> scriptPresses_;
    std::map<std::int64_t, int> windowFingers_;  // SDL finger ids to our finger ids

    AppOptions options_;
    std::filesystem::path dataFolder_;
    // Declared before the runtime so that the engine outlives every component that plays sound.
    std::unique_ptr<AppAudio> audio_;
    engine::Runtime runtime_;
    Screen screen_;

    // Every log line since start, for the script's "log" command.
    std::mutex logMutex_;
    std::vector<engine::LogLine> logHistory_;
    int logSink_ = 0;
};
