#pragma once
// A screen with the UI input service plugged in, and helpers that press like a finger.

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"

namespace uitest {

struct Screen {
    engine::Runtime rt;
    engine::UiInput input{rt};
    engine::Canvas* canvas = nullptr;

    Screen() {
        rt.SetService<engine::UiInput>(&input);
        rt.SetInputStage([this] { input.ProcessFrame(); });
        canvas = &engine::MakeCanvas(rt, "Canvas");
        Frame();  // starts the components made so far
    }
    engine::Object& Root() { return canvas->GetObject(); }
    void Frame() { rt.RunFrame(engine::TicksPerFrame(60)); }

    void Down(engine::Vec2 p, int finger = 0) {
        input.PointerDown(finger, p);
        Frame();
    }
    void Move(engine::Vec2 p, int finger = 0) {
        input.PointerMove(finger, p);
        Frame();
    }
    void Up(engine::Vec2 p, int finger = 0) {
        input.PointerUp(finger, p);
        Frame();
    }
    void Tap(engine::Vec2 p, int finger = 0) {
        Down(p, finger);
        Up(p, finger);
    }
    void Tap(const engine::Object& o) { Tap(o.WorldRect().Center()); }
    // Down at `from`, `steps` frames of equal moves, up at the end.
    void Drag(engine::Vec2 from, engine::Vec2 by, int steps = 10, int finger = 0) {
        Down(from, finger);
        for (int i = 1; i <= steps; ++i) Move(from + by * (static_cast<float>(i) / static_cast<float>(steps)), finger);
        Up(from + by, finger);
    }
};

// Records every pointer event that reaches its object, as "down", "up", "click", ...
inline engine::PointerEvents& RecordPointer(engine::Object& o, std::vector<std::string>& log, bool withDrags = true) {
    auto& pe = o.AddComponent<engine::PointerEvents>();
    auto note = [&log](const char* what) { return [&log, what](const engine::PointerEventData&) { log.push_back(what); }; };
    pe.OnDown().AddListener(note("down"));
    pe.OnUp().AddListener(note("up"));
    pe.OnClick().AddListener(note("click"));
    if (withDrags) {
        pe.OnBeginDrag().AddListener(note("begin drag"));
        pe.OnDragged().AddListener(note("drag"));
        pe.OnEndDrag().AddListener(note("end drag"));
    }
    return pe;
}

}  // namespace uitest
