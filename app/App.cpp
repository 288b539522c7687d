#include "app/App.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>

#include <SDL.h>

#include "app/Screen.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Settings.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Ui.h"

namespace {
constexpr int kHeadlessFps = 60;
constexpr double kWindowFps = 60;
// A window that showed no change and had no input for a second runs fewer frames until either
// comes again (input wakes it at once).
constexpr double kIdleFps = 20;
constexpr double kIdleAfterSeconds = 1;
constexpr int kDragSteps = 10;  // frames of movement in a scripted drag

// Locale-free; the whole text must be the number.
bool ParseFloat(const std::string& text, float& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

std::string NumberText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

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

void App::Assemble() {
    WireUi();
    screen_ = AssembleScreen(runtime_, audio_->Engine(), dataFolder_);
}

void App::WireUi() {
    input_ = std::make_unique<engine::UiInput>(runtime_);
    runtime_.SetService<engine::UiInput>(input_.get());
    runtime_.SetInputStage([this] { input_->ProcessFrame(); });
    runtime_.SetDrawStage([this] {
        if (!drawEveryFrame_ || !renderer_) return;
        // The window shows a new frame only when it would differ from the one on the screen
        // (or the window system lost it): an idle screen costs next to nothing.
        std::uint64_t print = engine::ScreenFingerprint(runtime_, *renderer_);
        if (print == shownFingerprint_ && !redrawWindow_) return;
        engine::DrawScreen(runtime_, *renderer_);
        renderer_->Present();
        shownFingerprint_ = print;
        redrawWindow_ = false;
        windowChanged_ = true;
    });
    if (options_.headless) {
        std::string err = EnsureRenderer();
        if (!err.empty()) engine::Log::Error(err);
    }
}

std::string App::EnsureRenderer() {
    if (renderer_) return {};
    std::string err;
    renderer_ = engine::Renderer::CreateHeadless(static_cast<int>(engine::kCanvasWidth),
                                                 static_cast<int>(engine::kCanvasHeight), err);
    if (!renderer_) return "cannot make the headless screen: " + err;
    runtime_.SetService<engine::Renderer>(renderer_.get());
    return {};
}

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
    std::string err;
    renderer_ = engine::Renderer::CreateWindowed("Quorlan Sorvane", 1280, 720, err);
    if (!renderer_) {
        engine::Log::Error("Cannot open a window: " + err);
        SDL_Quit();
        return 1;
    }
    runtime_.SetService<engine::Renderer>(renderer_.get());
    drawEveryFrame_ = true;
    redrawWindow_ = true;
    bool textInput = false;
    SDL_StopTextInput();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto lastActivity = last;
    bool running = true;
    bool first = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            HandleWindowEvent(&e, running);
            lastActivity = Clock::now();
        }
        // The keyboard (and a phone's on-screen keyboard) is asked for only while a field edits.
        if (input_->WantsTextInput() != textInput) {
            textInput = !textInput;
            if (textInput) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stalled frame (a dragged window, a debugger) must not replay seconds of fixed steps.
        if (first || dt > 0.1) dt = 1.0 / kHeadlessFps;
        first = false;
        runtime_.RunFrame(engine::SecondsToTicks(dt));
        // At most one frame per display refresh: a presented frame with vsync has waited for
        // it already; otherwise wait out the rest of the frame's time, woken early by input.
        if (windowChanged_) lastActivity = now;
        windowChanged_ = false;
        bool idle = std::chrono::duration<double>(now - lastActivity).count() > kIdleAfterSeconds;
        double left = 1.0 / (idle ? kIdleFps : kWindowFps) - std::chrono::duration<double>(Clock::now() - now).count();
        if (left > 0.001 && running && SDL_WaitEventTimeout(&e, static_cast<int>(left * 1000))) {
            HandleWindowEvent(&e, running);
            lastActivity = Clock::now();
        }
    }
    drawEveryFrame_ = false;
    runtime_.SetService<engine::Renderer>(nullptr);
    renderer_.reset();  // before SDL goes
    SDL_Quit();
    return 0;
}

void App::HandleWindowEvent(const void* sdlEvent, bool& running) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    engine::UiInput& in = *input_;
    auto mouse = [&](int x, int y) { return renderer_->WindowToCanvas({static_cast<float>(x), static_cast<float>(y)}); };
    auto finger = [&](float nx, float ny) {
        int w = 0, h = 0;
        SDL_GetWindowSize(renderer_->Window(), &w, &h);
        return renderer_->WindowToCanvas({nx * static_cast<float>(w), ny * static_cast<float>(h)});
    };
    switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) renderer_->UpdateViewport();
            // The window system may have dropped what the window showed.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                redrawWindow_ = true;
            break;
        // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in.PointerDown(engine::kMousePointer, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in.PointerUp(engine::kMousePointer, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) in.PointerMove(engine::kMousePointer, mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                in.Scroll(mouse(x, y), {e.wheel.preciseX, e.wheel.preciseY});
            }
            break;
        case SDL_FINGERDOWN: {
            int id = in.FreeFingerId();
            for (auto& [sdlId, ours] : windowFingers_) id = std::max(id, ours + 1);  // not yet processed ones
            windowFingers_[e.tfinger.fingerId] = id;
            in.PointerDown(id, finger(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = windowFingers_.find(e.tfinger.fingerId); it != windowFingers_.end())
                in.PointerMove(it->second, finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto it = windowFingers_.find(e.tfinger.fingerId); it != windowFingers_.end()) {
                in.PointerUp(it->second, finger(e.tfinger.x, e.tfinger.y));
                windowFingers_.erase(it);
            }
            break;
        case SDL_TEXTINPUT: in.TextInput(e.text.text); break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) in.Key(engine::UiKey::Submit);
            else if (e.key.keysym.sym == SDLK_ESCAPE) in.Key(engine::UiKey::Cancel);
            else if (e.key.keysym.sym == SDLK_BACKSPACE) in.Key(engine::UiKey::Backspace);
            break;
        default: break;
    }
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

std::string App::TouchPoint(engine::Object& target, engine::Vec2& point) {
    if (!target.ActiveInHierarchy()) return Quoted(target.Name()) + " is not shown";
    auto at = engine::UiInput::ScreenCenterOf(target);
    if (!at) return "cannot tell where " + Quoted(target.Name()) + " is on the screen";
    if (at->x < 0 || at->y < 0 || at->x > engine::kCanvasWidth || at->y > engine::kCanvasHeight)
        return Quoted(target.Name()) + " is off the screen (at " + NumberText(at->x) + ", " + NumberText(at->y) + ")";
    point = *at;
    // A finger lands on whatever is on top there; say so when that is something else.
    engine::Object* hit = input_->HitTest(point).object;
    if (hit && hit != &target && !hit->IsDescendantOf(&target) && !target.IsDescendantOf(hit))
        engine::Log::Info("script: the touch on " + target.Name() + " lands on " + hit->Name());
    return {};
}

std::string App::Tap(engine::Object& target) {
    engine::Vec2 p;
    if (std::string err = TouchPoint(target, p); !err.empty()) return err;
    int finger = input_->FreeFingerId();
    input_->PointerDown(finger, p);
    RunFrames(1);
    input_->PointerUp(finger, p);
    RunFrames(1);
    return {};
}

std::string App::Press(engine::Object& target) {
    if (scriptPresses_.count(&target)) return Quoted(target.Name()) + " is already pressed";
    engine::Vec2 p;
    if (std::string err = TouchPoint(target, p); !err.empty()) return err;
    int finger = input_->FreeFingerId();
    input_->PointerDown(finger, p);
    scriptPresses_[&target] = {finger, p};
    RunFrames(1);
    return {};
}

std::string App::Release(engine::Object& target) {
    auto it = scriptPresses_.find(&target);
    if (it == scriptPresses_.end()) return Quoted(target.Name()) + " was not pressed";
    input_->PointerUp(it->second.finger, it->second.point);
    scriptPresses_.erase(it);
    RunFrames(1);
    return {};
}

std::string App::Drag(engine::Object& target, float dx, float dy) {
    engine::Vec2 p;
    if (std::string err = TouchPoint(target, p); !err.empty()) return err;
    int finger = input_->FreeFingerId();
    input_->PointerDown(finger, p);
    RunFrames(1);
    for (int i = 1; i <= kDragSteps; ++i) {
        float t = static_cast<float>(i) / kDragSteps;
        input_->PointerMove(finger, {p.x + dx * t, p.y + dy * t});
        RunFrames(1);
    }
    input_->PointerUp(finger, {p.x + dx, p.y + dy});
    RunFrames(1);
    return {};
}

std::string App::Set(engine::Object& target, const std::string& value) {
    const std::string name = Quoted(target.Name());
    if (!target.ActiveInHierarchy()) return name + " is not shown";
    auto rangeCheck = [&](float v, float lo, float hi) -> std::string {
        if (v < lo || v > hi)
            return name + " takes values from " + NumberText(lo) + " to " + NumberText(hi) + ", got " + value;
        return {};
    };
    if (auto* slider = target.GetComponent<engine::Slider>()) {
        float v = 0;
        if (!ParseFloat(value, v)) return name + " is a slider and needs a number, got " + Quoted(value);
        float lo = std::min(slider->MinValue(), slider->MaxValue()), hi = std::max(slider->MinValue(), slider->MaxValue());
        if (std::string err = rangeCheck(v, lo, hi); !err.empty()) return err;
        if (slider->WholeNumbers() && v != std::floor(v)) return name + " takes whole numbers, got " + value;
        if (!slider->Interactable()) return name + " is not interactable";
        slider->SetValueByUser(v);
    } else if (auto* toggle = target.GetComponent<engine::Toggle>()) {
        if (value != "on" && value != "off") return name + " is a toggle and takes on or off, got " + Quoted(value);
        if (!toggle->Interactable()) return name + " is not interactable";
        toggle->SetIsOnByUser(value == "on");
    } else if (auto* dropdown = target.GetComponent<engine::Dropdown>()) {
        int index = dropdown->FindOption(value);
        if (index < 0) {
            std::string options;
            for (const auto& o : dropdown->Options()) options += (options.empty() ? "" : ", ") + Quoted(o.text);
            return name + " has no option " + Quoted(value) + " (options: " + (options.empty() ? "none" : options) + ")";
        }
        if (!dropdown->Interactable()) return name + " is not interactable";
        dropdown->SetValueByUser(index);
    } else if (auto* field = target.GetComponent<engine::InputField>()) {
        if (!field->Interactable()) return name + " is not interactable";
        // As a user would: focus the field, type, press the submit key.
        input_->SetSelection(&target);
        field->SetText(value);
        input_->Key(engine::UiKey::Submit);
    } else if (auto* bar = target.GetComponent<engine::Scrollbar>()) {
        float v = 0;
        if (!ParseFloat(value, v)) return name + " is a scroll bar and needs a number, got " + Quoted(value);
        if (std::string err = rangeCheck(v, 0, 1); !err.empty()) return err;
        bar->SetValueByUser(v);
    } else {
        return name + " has no control to set (slider, toggle, dropdown, input field or scroll bar)";
    }
    RunFrames(1);
    return {};
}

std::string App::Screenshot(const std::string& file) {
    if (std::string err = EnsureRenderer(); !err.empty()) return err;
    engine::DrawScreen(runtime_, *renderer_);
    return renderer_->SavePng(file);
}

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
