#include "app/App.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>

#include <SDL.h>

#include "app/FramePacer.h"
#include "app/Leftovers.h"
#include "app/Screen.h"
#include "engine/video/ClipPlayer.h"
#include "app/ScreenParts.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Process.h"
#include "engine/ui/Ui.h"
#include "workspace/WindowController.h"
#include "shell/GlobalControls.h"
#include "shell/OnBoardingListener.h"

namespace {
constexpr int kHeadlessFps = 60;
constexpr int kDragSteps = 10;  // frames of movement in a scripted drag

// A slider's or scroll bar's value: a plain decimal.
bool ParseFloat(const std::string& text, double& out) {
    auto v = engine::ParseDecimal(text);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::optional<engine::KeyCode> KeyOf(SDL_Keycode sym) {
    using engine::KeyCode;
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (sym - SDLK_0));
    switch (sym) {
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        default: return std::nullopt;
    }
}

// Empty when SDL's video driver shows windows on a screen, else the message that says why not.
std::string UsableDisplayError() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy" || SDL_GetNumVideoDisplays() < 1)
        return "Cannot start the display: no usable display was found (video driver \"" + name +
               "\"); set DISPLAY or WAYLAND_DISPLAY, or run with --headless --script FILE";
    return {};
}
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
    if (options_.recoverLeftovers) RecoverLeftovers(dataFolder_);
    engine::Settings::Shared().Open(dataFolder_ / "settings.txt");
    // Longer samples are refused with a log line rather than loaded into memory.
    // The key may hold a whole or a decimal number of seconds.
    const engine::Settings& settings = engine::Settings::Shared();
    const float fallback = static_cast<float>(settings.GetInt("maxSampleSeconds", static_cast<int>(engine::kDefaultMaxSampleSeconds)));
    engine::SetMaxSampleSeconds(settings.GetFloat("maxSampleSeconds", fallback));
    // The largest file a whole-file read takes, in megabytes (settings.txt itself is read
    // under the default).
    const int maxFileMegabytes = settings.GetInt("maxFileMegabytes", 0);
    engine::SetMaxReadBytes(maxFileMegabytes > 0 ? static_cast<std::uint64_t>(maxFileMegabytes) << 20
                                                 : engine::kDefaultMaxReadBytes);
    engine::KeepDisplayAwake(true);
    audio_ = std::make_unique<AppAudio>(runtime_, options_);
    Assemble();
}

App::~App() { engine::Log::RemoveSink(logSink_); }

void App::Assemble() {
    WireUi();
    screen_ = AssembleScreen(runtime_, audio_->Engine(), dataFolder_);
    if (screen_.tour) screen_.tour->firstRunCounts = TourMayShow(options_);
    // On the virtual clock a clip shows the frame due even when decoding lags: runs repeat.
    if (screen_.tutorialClip) screen_.tutorialClip->waitForFrames = options_.headless;
    if (!audio_->SoundError().empty()) screen_.gc->ShowStatus(audio_->SoundError(), true);
    // A close that the user confirmed (after saving or not) ends the run.
    screen_.gc->onQuit = [this] { quitRequested_ = true; };
    screen_.gc->onTitle = [this](const std::string& title) {
        if (renderer_ && renderer_->Window()) SDL_SetWindowTitle(renderer_->Window(), title.c_str());
    };
}

bool App::CloseWindow() {
    if (screen_.gc->RequestClose()) quitRequested_ = true;
    else RunFrames(1);
    return quitRequested_;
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
        // Only where the drawing changed (the step marker, a slider), unless the window lost its picture.
        if (!redrawWindow_) renderer_->LimitNextFrameToChanges();
        engine::DrawScreen(runtime_, *renderer_, screen::kBackground);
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

App::WindowSize App::StartWindowSize(int usableWidth, int usableHeight) {
    // A small display needs every pixel it has for the canvas to read: there the window takes
    // the whole usable area (the canvas letterboxes inside it).
    if (usableWidth < kSmallDisplayWidth) return {std::max(320, usableWidth), std::max(180, usableHeight)};
    // 80 % of the usable area, in the canvas's shape, so that it fits whichever side is short.
    constexpr double kShare = 0.8;
    double w = usableWidth * kShare, h = usableHeight * kShare;
    if (w * 9 > h * 16) w = h * 16 / 9;
    else h = w * 9 / 16;
    return {std::max(320, static_cast<int>(w)), std::max(180, static_cast<int>(h))};
}

int App::Run() { return options_.headless ? RunHeadless() : RunWindow(); }

int App::RunHeadless() {
    if (!options_.script) {
        engine::Log::Error("--headless needs --script FILE");
        return 2;
    }
    std::string why;
    auto text = engine::ReadWholeFile(*options_.script, &why);
    if (!text) {
        engine::Log::Error("Cannot read the script " + options_.script->string() + ": " + why);
        return 2;
    }
    // A screen without its font draws no text at all; screenshots of it would pass for good ones.
    if (!renderer_ || !renderer_->HasFont()) {
        engine::Log::Error("Cannot draw text: the font is missing from " + engine::ResourcesFolder().string());
        return 1;
    }
    ScriptDriver driver(*this);
    return driver.RunText(*text);
}

int App::RunWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("Cannot start the display: ") + SDL_GetError() +
                           "; without a display, run with --headless --script FILE");
        return 1;
    }
    // Without a display SDL falls back to drivers that draw nowhere: the window would be
    // invisible and the loop would spin for ever.
    if (std::string error = UsableDisplayError(); !error.empty()) {
        engine::Log::Error(error);
        SDL_Quit();
        return 1;
    }
    engine::KeepDisplayAwake(true);
    std::string err;
    SDL_Rect usable{0, 0, 1600, 900};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        engine::Log::Info(std::string("No usable display size (") + SDL_GetError() + "), opening at 1280 x 720");
    const WindowSize size = StartWindowSize(usable.w, usable.h);
    // The window system's close asks about unsaved work first (HandleWindowEvent); SDL's quit
    // event is left to the signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    renderer_ = engine::Renderer::CreateWindowed(screen_.gc->windowTitle, size.width, size.height, err);
    if (!renderer_) {
        engine::Log::Error("Cannot open a window: " + err);
        SDL_Quit();
        return 1;
    }
    if (!renderer_->HasFont()) {
        engine::Log::Error("Cannot draw text: the font is missing from " + engine::ResourcesFolder().string());
        renderer_.reset();
        SDL_Quit();
        return 1;
    }
    runtime_.SetService<engine::Renderer>(renderer_.get());
    drawEveryFrame_ = true;
    // Copy and paste in text fields go through the desktop's clipboard.
    input_->SetClipboard(
        [] {
            std::string text;
            if (char* t = SDL_GetClipboardText()) {
                text = t;
                SDL_free(t);
            }
            return text;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    redrawWindow_ = true;
    bool textInput = false;
    SDL_StopTextInput();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [start](Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); };
    auto last = start;
    FramePacer pacer(0);
    bool running = true;
    bool first = true;
    bool input = false;
    while (running && !quitRequested_) {
        // A quit signal ends the run as closing the window does.
        if (engine::QuitSignal() != 0) break;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            HandleWindowEvent(&e, running);
            input = true;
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
        // A stalled frame (a dragged window, a debugger) must not replay seconds of fixed steps;
        // a frame that only waited out the idle rate is not stalled, and its time counts whole.
        if (first || dt > FramePacer::kStalledSeconds) dt = 1.0 / kHeadlessFps;
        first = false;
        runtime_.RunFrame(engine::SecondsToTicks(dt));
        // A change announced on the runtime's clock, moved onto the loop's (infinity stays so).
        const double t = seconds(now);
        pacer.FrameDone(t, input, windowChanged_, t + (runtime_.ExpectedChange() - runtime_.Time()));
        windowChanged_ = false;
        input = false;
        // At most one frame per display refresh: a presented frame with vsync has waited for
        // it already; otherwise wait out the rest of the frame's time, woken early by input.
        const double left = pacer.Period(t) - (seconds(Clock::now()) - t);
        // Whole milliseconds, rounded up: a frame woken early for an announced change misses it.
        if (left > 0.001 && running && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(left * 1000)))) {
            HandleWindowEvent(&e, running);
            input = true;
        }
    }
    drawEveryFrame_ = false;
    input_->SetClipboard(nullptr, nullptr);
    runtime_.SetService<engine::Renderer>(nullptr);
    renderer_.reset();  // before SDL goes
    SDL_Quit();
    if (const int signal = engine::QuitSignal(); signal != 0) return engine::ExitStatusOfSignal(signal);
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
            // The window manager's close: with unsaved changes the app asks first.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && screen_.gc->RequestClose()) running = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) renderer_->UpdateViewport();
            // Keys let go while another window has the keyboard never report it.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                for (int k = 0; k < engine::kKeyCount; ++k) in.KeyUp(static_cast<engine::KeyCode>(k));
            // The window system may have dropped what the window showed.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                redrawWindow_ = true;
            break;
        // Some graphics drivers drop target textures (the window's kept picture) on a reset.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redrawWindow_ = true; break;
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
            if (auto key = KeyOf(e.key.keysym.sym)) {
                engine::KeyMods mods;
                mods.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                mods.ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                in.KeyDown(*key, mods, e.key.repeat != 0);
            }
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(e.key.keysym.sym)) in.KeyUp(*key);
            break;
        default: break;
    }
}

void App::RunFrames(int count) {
    // After each virtual frame the offline device renders exactly the samples it advanced.
    for (int i = 0; i < count && engine::QuitSignal() == 0; ++i) {
        runtime_.RunFrame(engine::TicksPerFrame(kHeadlessFps));
        audio_->RenderTo(runtime_.TimeTicks());
    }
}

double App::FrameSeconds() const { return 1.0 / kHeadlessFps; }

int App::StopSignal() const { return engine::QuitSignal(); }

engine::Object* App::Resolve(std::string_view path) { return runtime_.FindPath(path); }

std::string App::TouchPoint(engine::Object& target, engine::Vec2& point) {
    if (!target.ActiveInHierarchy()) return Quoted(target.Name()) + " is not shown";
    auto at = engine::UiInput::ScreenCenterOf(target);
    if (!at) return "cannot tell where " + Quoted(target.Name()) + " is on the screen";
    if (at->x < 0 || at->y < 0 || at->x > engine::kCanvasWidth || at->y > engine::kCanvasHeight)
        return Quoted(target.Name()) + " is off the screen (at " + engine::FormatGeneral(at->x) + ", " + engine::FormatGeneral(at->y) + ")";
    point = *at;
    // A finger lands on whatever is on top there: a touch meant for the object that another one
    // takes would go unseen, so it fails the line.
    engine::Object* hit = input_->HitTest(point).object;
    if (hit && hit != &target && !hit->IsDescendantOf(&target) && !target.IsDescendantOf(hit))
        return "the touch on " + Quoted(target.Name()) + " lands on " + Quoted(hit->Name());
    return {};
}

std::string App::TouchReadiness(engine::Object& target) {
    // A window still sliding in or out takes no touch where it will be.
    for (engine::Object* o = &target; o; o = o->Parent())
        if (auto* window = o->GetComponent<WindowController>(); window && window->moving)
            return Quoted(o->Name()) + " is still moving";
    engine::Vec2 point;
    return TouchPoint(target, point);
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
    auto rangeCheck = [&](double v, double lo, double hi) -> std::string {
        if (v < lo || v > hi)
            return name + " takes values from " + engine::FormatGeneral(lo) + " to " + engine::FormatGeneral(hi) + ", got " + value;
        return {};
    };
    if (auto* slider = target.GetComponent<engine::Slider>()) {
        double v = 0;
        if (!ParseFloat(value, v)) return name + " is a slider and needs a number, got " + Quoted(value);
        double lo = std::min(slider->PreciseMinValue(), slider->PreciseMaxValue());
        double hi = std::max(slider->PreciseMinValue(), slider->PreciseMaxValue());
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
        // As a user would: focus the field, type, press the submit key (which confirms a dialog
        // around the field).
        input_->SetSelection(&target);
        field->SetText(value);
        input_->PressKey(engine::KeyCode::Return);
    } else if (auto* bar = target.GetComponent<engine::Scrollbar>()) {
        double v = 0;
        if (!ParseFloat(value, v)) return name + " is a scroll bar and needs a number, got " + Quoted(value);
        if (std::string err = rangeCheck(v, 0, 1); !err.empty()) return err;
        bar->SetValueByUser(v);
    } else {
        return name + " has no control to set (slider, toggle, dropdown, input field or scroll bar)";
    }
    RunFrames(1);
    return {};
}

std::string App::Key(const std::string& name) {
    auto chord = engine::KeyChordFromName(name);
    if (!chord) return "no key named " + Quoted(name);
    input_->KeyDown(chord->key, chord->mods);
    // As in the window, a letter, digit or space also arrives as typed text while a field edits.
    if (input_->WantsTextInput() && !chord->mods.ctrl) {
        std::string k = engine::KeyName(chord->key);
        if (k == "space") k = " ";
        if (k.size() == 1) {
            if (chord->mods.shift) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
            input_->TextInput(k);
        }
    }
    RunFrames(1);
    input_->KeyUp(chord->key);
    RunFrames(1);
    return {};
}

std::string App::Type(const std::string& text) {
    if (!input_->WantsTextInput()) return "no input field is being edited (tap one first)";
    input_->TextInput(text);
    RunFrames(1);
    return {};
}

std::string App::Pinch(engine::Object& target, float factor) {
    engine::Vec2 p;
    if (std::string err = TouchPoint(target, p); !err.empty()) return err;
    // Two fingers side by side across the centre, moved apart or together in steps.
    constexpr float kStartApart = 200;
    int a = input_->FreeFingerId();
    input_->PointerDown(a, {p.x - kStartApart / 2, p.y});
    int b = a + 1;
    while (input_->IsPointerDown(b)) ++b;
    input_->PointerDown(b, {p.x + kStartApart / 2, p.y});
    RunFrames(1);
    float half = kStartApart / 2;
    for (int i = 1; i <= kDragSteps; ++i) {
        float t = static_cast<float>(i) / kDragSteps;
        half = kStartApart / 2 * (1 + (factor - 1) * t);
        input_->PointerMove(a, {p.x - half, p.y});
        input_->PointerMove(b, {p.x + half, p.y});
        RunFrames(1);
    }
    input_->PointerUp(a, {p.x - half, p.y});
    input_->PointerUp(b, {p.x + half, p.y});
    RunFrames(1);
    return {};
}

void App::Seed(unsigned long long seed) { engine::Random::Shared().Seed(seed); }

std::string App::Screenshot(const std::string& file) {
    if (std::string err = EnsureRenderer(); !err.empty()) return err;
    engine::DrawScreen(runtime_, *renderer_, screen::kBackground);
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
