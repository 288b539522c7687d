#pragma once
// The application: assembles the one screen, then runs it in a window or headless under the
// script driver.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppAudio.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

class App : public ScriptHost {
public:
    explicit App(AppOptions options);
    ~App() override;

    // Runs until the window is closed or the script ends; returns the exit code.
    int Run();

    engine::Runtime& GetRuntime() { return runtime_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    // ScriptHost
    void RunFrames(int count) override;
    double FrameSeconds() const override;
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

private:
    int RunWindow();
    int RunHeadless();
    void Assemble();

    AppOptions options_;
    std::filesystem::path dataFolder_;
    // Declared before the runtime so that the engine outlives every component that plays sound.
    std::unique_ptr<AppAudio> audio_;
    engine::Runtime runtime_;

    // Every log line since start, for the script's "log" command.
    std::mutex logMutex_;
    std::vector<engine::LogLine> logHistory_;
    int logSink_ = 0;
};
