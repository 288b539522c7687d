/*
 * Starts the sequencer, runs its transport and tempo, and names its undo entries. Start needs the
 * rows' selection toggles in place, since they set the row count; it then links the cells, makes
 * sure a pattern exists and adds the roll sources. After that Update drives the scheduler and
 * FixedUpdate the fades, while PlayPause, Stop and Tempo change the state that the scheduler works
 * from.
 */
#include "sequencer/Kovra.h"

#include "effects/Effects.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "workspace/AppControls.h"
#include "workspace/Blink.h"

namespace {

double AudioClock(const engine::Runtime& rt) {
    auto* audio = rt.Service<engine::AudioEngine>();
    return audio ? audio->Time() : 0.0;
}

}  // namespace

// className is kept as a pointer, not copied, so it must outlive the object, as a string literal
// does.
KovraBase::KovraBase(const char* className)
    : rollSpeedTogs(3, nullptr), samp(std::make_shared<::Sample>()), className_(className) {}

Kovra::Kovra() : KovraBase("Kovra") {}

void KovraBase::Start() {
    const int rows = RowCount();
    // Per-row state is sized by the rows the screen gave (one selection toggle each).
    arr.assign(static_cast<size_t>(rows), std::vector<KV_Tog*>(16, nullptr));
    // Mutes set before the start are kept if they already fit the row count.
    if (mute.size() != static_cast<size_t>(rows)) mute.assign(static_cast<size_t>(rows), false);

    for (int i = 0; i < rows && i < static_cast<int>(row.size()); ++i) {
        for (int j = 0; j < 16; ++j) {
            engine::Object* cell = row[static_cast<size_t>(i)] ? row[static_cast<size_t>(i)]->Child(j) : nullptr;
            arr[static_cast<size_t>(i)][static_cast<size_t>(j)] = cell ? cell->GetComponent<KV_Tog>() : nullptr;
        }
    }
    if (patList.empty()) patList.push_back(&NewPattern());
    nextEventTime16 = AudioClock(GetRuntime()) + 0.4;
    InitUndoVar();

    rolls.assign(static_cast<size_t>(rows), std::vector<engine::AudioSource*>(kRollSources, nullptr));
    engine::Object& holder = rollSourcesObject ? *rollSourcesObject : GetObject();
    for (int i = 0; i < rows; ++i) {
        // Each row gets its own eight sources, so 12 rows make 96.
        for (int k = 0; k < kRollSources; ++k) {
            auto& src = holder.AddComponent<engine::AudioSource>();
            src.SetLoop(false);
            if (fx && i < static_cast<int>(fx->audioMixers.size())) src.SetOutputGroup(fx->audioMixers[static_cast<size_t>(i)]);
            rolls[static_cast<size_t>(i)][static_cast<size_t>(k)] = &src;
        }
    }
    scale = {0.8f, 0.8f, 1};
}

void Kovra::Update() { SchedulerTick(); }
void KovraBase::FixedUpdate() { FadeTick(); }

// Takes the controls' present values as the before side of the next edit; a missing control counts
// as 0.
void KovraBase::InitUndoVar() {
    auto value = [](engine::Slider* s) { return s ? s->Value() : 0.0f; };
    beforeLevel = value(levelSli);
    beforePitch = value(pitchSli);
    beforeNudge = value(nudgeSli);
    beforePan = value(panSli);
    beforeSamp = value(sampSli);
    beforeRoll = value(rollSli);
    beforeLength = value(lengthSli);
    beforeRollSpeed = 1;
    beforePack = 0;
    beforeTuning = tuningDrop ? tuningDrop->Value() : 0;
    beforeScale = scaleDrop ? scaleDrop->Value() : 0;
}

void KovraBase::PlayPause() {
    if (running) {
        running = false;
        return;
    }
    // The time left from before the pause is stale, so planning restarts ahead of the clock: at
    // 12.0 s the next step falls at 12.4. x is kept, so play resumes at the same step.
    nextEventTime16 = AudioClock(GetRuntime()) + 0.4;
    running = true;
}

void KovraBase::Stop() {
    running = false;
    // Marker moves and flashes are dropped here; planned note and roll ends stay in their lists,
    // so sounding notes can still be ended.
    moveMarker.clear();
    eventScale.clear();
    if (timeMarker) timeMarker->rect.anchoredPosition = {3, -2};
    x = 0;
}

void KovraBase::PlayOn() {
    playChoice = playChoice == 0 ? 1 : playChoice == 1 ? 2 : 0;
    if (!playOnBut) return;
    if (auto* label = playOnBut->GetObject().GetComponentInChildren<engine::Text>())
        label->SetText(playChoice == 1 ? "Playing" : playChoice == 2 ? "Looping" : "Off");
}

// The negated test also turns away NaN, which val <= 0 would let through.
void Kovra::Tempo(float val) {
    // A tempo of zero or below would make every step infinitely long.
    if (!(val > 0)) return;
    bpm = val;
}

float KovraBase::CurrentTempo() const { return tempoSli ? tempoSli->Value() : bpm; }

void KovraBase::MoveTempoSlider(float val) {
    if (tempoSli) tempoSli->SetValue(val);
}

engine::Routine KovraBase::ColorSignal(engine::Object* g, engine::Color c) { return DoubleBlink(g, c); }

// With className_ "Kovra", the name UR_Mute becomes Kovra::UR_Mute. The function holds this
// object's pointer, so the object must outlive it.
UndoRedo::Function KovraBase::Op(const char* name, void (KovraBase::*method)(const std::string&)) {
    return {std::string(className_) + "::" + name, [this, method](const std::string& text) { (this->*method)(text); }};
}

void KovraBase::Push(const char* name, void (KovraBase::*method)(const std::string&), std::string before, std::string after) {
    if (gc) gc->UndoPush(Op(name, method), std::move(before), std::move(after));
}
