#pragma once
// A test screen for the twin sequencer on the running app: the twin on an object of its own,
// with its own grid (six rows of sixteen cells whose cells, like every cell, name the screen's
// `Kovra`), row selectors and labels, note and tempo controls, a create-mode toggle and a busy
// overlay; `gc`, `f`, `rec`, `fx`, `messages` and `augment` are the screen's. A clock driver
// made before the twin writes the audio clock into the twin's `time` before each of its passes.

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Zuv_Kovra.h"

namespace testing_support {

// Keeps the twin's `time` on the audio clock. Hooks run in creation order, so one made before
// the twin writes the clock before the twin's pass of the same frame.
class TwinClock : public engine::Component {
public:
    Zuv_Kovra* twin = nullptr;

protected:
    void Update() override {
        auto* audio = GetRuntime().Service<engine::AudioEngine>();
        if (twin && audio) twin->time = audio->Time();
    }
};

struct TwinScreen {
    Zuv_Kovra* twin = nullptr;
    TwinClock* clock = nullptr;  // null on a screen built without the driver
    engine::Object* root = nullptr;

    // `kv`: the screen's sequencer, whose set-up the twin shares and whose cells' reference the
    // twin's cells carry too. `parent`: where the twin's controls go.
    TwinScreen(Kovra& kv, engine::Object& parent, bool withClock) {
        engine::Runtime& rt = kv.GetRuntime();
        root = &rt.CreateObject("Twin", &parent);
        engine::PlaceAt(*root, {0, 0, 1200, 700});
        root->SetActive(true);
        if (withClock) clock = &root->AddComponent<TwinClock>();
        twin = &root->AddComponent<Zuv_Kovra>();
        if (clock) clock->twin = twin;
        Zuv_Kovra& t = *twin;
        t.gc = kv.gc;
        t.f = kv.f;
        t.rec = kv.rec;
        t.fx = kv.fx;
        t.messages = kv.messages;
        t.augment = kv.augment;
        for (int k = 0; k < 12; ++k) t.SetTypeIcon(k, kv.TypeIcon(k));
        t.errorImg = kv.errorImg;

        engine::Object& grid = rt.CreateObject("Twin Grid", root);
        for (int i = 0; i < 6; ++i) {
            const float y = 80.0f * static_cast<float>(i);
            t.rowSel.push_back(&engine::MakeToggle(grid, "Twin Row Select " + std::to_string(i), {0, y, 40, 40}, ""));
            t.rowText.push_back(&engine::MakeText(grid, "Twin Row Label " + std::to_string(i), {44, y, 50, 40}, "", 17));
            engine::Object& rowObject = rt.CreateObject("Twin Row " + std::to_string(i), &grid);
            engine::PlaceAt(rowObject, {100, y, 16 * 60, 58});
            t.row.push_back(&rowObject);
            for (int j = 0; j < 16; ++j) {
                engine::Image& bg = engine::MakeImage(rowObject, "Cell " + std::to_string(j), {60.0f * static_cast<float>(j), 0, 58, 58});
                engine::MakeImage(bg.GetObject(), "Icon", {11, 11, 36, 36}).SetEnabled(false);
                engine::Toggle& toggle = bg.GetObject().AddComponent<engine::Toggle>();
                toggle.SetTargetGraphic(&bg);
                KV_Tog& cell = bg.GetObject().AddComponent<KV_Tog>();
                cell.main = &kv;  // a cell names the screen's sequencer, never the twin
                cell.i = i;
                cell.j = j;
            }
        }
        engine::Object& controls = rt.CreateObject("Twin Controls", root);
        t.tempoSli = &engine::MakeSlider(controls, "Twin Tempo", {0, 500, 300, 30}, 40, 240, 120);
        t.arrangeSli = &engine::MakeSlider(controls, "Twin Arrangement", {0, 540, 300, 30}, 0, 0, 0, true);
        t.arrangeSli->OnValueChanged().AddListener([&t](float v) { t.ArrangeSlider(v); });
        t.levelSli = &engine::MakeSlider(controls, "Twin Level", {320, 500, 200, 30}, 0, 1, 1);
        t.pitchSli = &engine::MakeSlider(controls, "Twin Pitch", {320, 540, 200, 30}, -24, 24, 0);
        t.panSli = &engine::MakeSlider(controls, "Twin Pan", {540, 500, 200, 30}, -1, 1, 0);
        t.nudgeSli = &engine::MakeSlider(controls, "Twin Nudge", {540, 540, 200, 30}, -0.1f, 0.1f, 0);
        t.rollSli = &engine::MakeSlider(controls, "Twin Roll", {760, 500, 200, 30}, 1, 8, 1);
        t.lengthSli = &engine::MakeSlider(controls, "Twin Length", {760, 540, 200, 30}, 0, 25, 25);
        t.shiftSli = &engine::MakeSlider(controls, "Twin Shift", {980, 500, 200, 30}, 0, 1, 0);
        t.sampSli = &engine::MakeSlider(controls, "Twin Sample", {980, 540, 200, 30}, 0, 0, 0);
        t.createModeTog = &engine::MakeToggle(controls, "Twin Create Mode", {0, 580, 160, 36}, "Create");
        t.createModeTog->OnUserChange().AddListener([&t](bool on) { t.SelectNoneForCreateMode(on); });
        t.loadSoundTog = &engine::MakeToggle(controls, "Twin Load Sound", {180, 580, 160, 36}, "Load");
        t.tuningDrop = &engine::MakeDropdown(controls, "Twin Tuning", {360, 580, 200, 36}, {"Equal", "Just", "Precise"});
        t.scaleDrop = &engine::MakeDropdown(controls, "Twin Scale", {580, 580, 200, 36}, {"None", "Major"});
        t.sampSrc = &controls.AddComponent<engine::AudioSource>();
        t.timeMarker = &engine::MakeImage(controls, "Twin Step Marker", {3, -2, 30, 6}).GetObject();

        engine::Image& cover = engine::MakeImage(*root, "Twin Overlay", {0, 0, 1200, 700}, {0, 0, 0, 0.8f});
        engine::MakeText(cover.GetObject(), "Twin Overlay Text", {0, 0, 1200, 700}, "");
        t.overlay = &cover.GetObject();
        t.overlay->SetActive(false);
    }
};

}  // namespace testing_support
