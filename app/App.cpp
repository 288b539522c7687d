#include "app/App.h"

#include <chrono>
#include <fstream>

#include <SDL.h>

#include "app/Screen.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Settings.h"
#include "engine/platform/DataFolder.h"

namespace {
constexpr int kHeadlessFps = 60;
}

App::App(AppOptions options) : options_(std::move(options)) {
    logSink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        std::lock_guard lock(logMutex_);
        logHistory_.push_back(line);
    });
    dataFolder_ = engine::ResolveDataFolder(options_.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    if (ec) engine::Log::Error("Cannot create the data folder " + dataFolder_.string() + ": " + ec.message());
    engine::Settings::Shared().Open(dataFolder_ / "settings.txt");
    engine::KeepDisplayAwake(true);
    audio_ = std::make_unique<AppAudio>(runtime_, options_);
    Assemble();
}

App::~App() { engine::Log::RemoveSink(logSink_); }

void App::Assemble() { AssembleScreen(*this); }

int App::Run() { return options_.headless ? RunHeadless() : RunWindow(); }

int App::RunHeadless() {
    if (!options_.script) {
        engine::Log::Error("--headless needs --script FILE");
        return 2;
    }
    auto text = engine::ReadWholeFile(*options_.script);
    if (!text) {
        engine::Log::Error("Cannot read the script " + options_.script->string());
        return 2;
    }
    ScriptDriver driver(*this);
    return driver.RunText(*text);
}

int App::RunWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("Cannot start the display: ") + SDL_GetError());
        return 1;
    }
    engine::KeepDisplayAwake(true);
    SDL_Window* window = SDL_CreateWindow("Quorlan Sorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        engine::Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool running = true;
    bool first = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stalled frame (a dragged window, a debugger) must not replay seconds of fixed steps.
        if (first || dt > 0.1) dt = 1.0 / kHeadlessFps;
        first = false;
        runtime_.RunFrame(engine::SecondsToTicks(dt));
        SDL_Delay(1);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

void App::RunFrames(int count) {
    // After each virtual frame the offline device renders exactly the samples it advanced.
    for (int i = 0; i < count; ++i) {
        runtime_.RunFrame(engine::TicksPerFrame(kHeadlessFps));
        audio_->RenderTo(runtime_.TimeTicks());
    }
}

double App::FrameSeconds() const { return 1.0 / kHeadlessFps; }

engine::Object* App::Resolve(std::string_view path) { return runtime_.FindPath(path); }

std::string App::Tap(engine::Object&) { return "tap is not available yet"; }
std::string App::Press(engine::Object&) { return "press is not available yet"; }
std::string App::Release(engine::Object&) { return "release is not available yet"; }
std::string App::Drag(engine::Object&, float, float) { return "drag is not available yet"; }
std::string App::Set(engine::Object&, const std::string&) { return "set is not available yet"; }
std::string App::Screenshot(const std::string&) { return "screenshot is not available yet"; }
std::string App::StartRecording(const std::string& file) { return audio_->StartRecording(file); }
std::string App::StopRecording() { return audio_->StopRecording(); }

std::string App::WriteLog(const std::string& file) {
    std::string out;
    {
        std::lock_guard lock(logMutex_);
        for (auto& l : logHistory_) out += (l.level == engine::LogLevel::Error ? "error: " : "") + l.text + "\n";
    }
    std::string err = engine::WriteFileAtomically(file, out);
    return err;
}
