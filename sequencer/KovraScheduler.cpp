// The look-ahead scheduler: every frame it hands the next step's notes to the audio engine as
// starts at exact clock times, up to 0.2 s ahead, and turns due note ends into fades that the
// fixed-rate pass runs.

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"

namespace {

constexpr double kLookAhead = 0.2;
// Notes of this length or more get no end event and play until their clip runs out or something
// else stops them.
constexpr float kRingOut = 24.3f;
// Seconds by which a fade starts ahead of the note's nominal end, leaving room for the volume to
// come down.
constexpr double kEndLead = 0.13;
// Volume taken off at each FadeTick, so a louder note needs more ticks to fade.
constexpr float kFadeStep = 0.2f;
constexpr double kFlashTime = 0.15;
constexpr float kMarkerStep = 33.9f;
constexpr float kMarkerStart = 3;

// Takes every event due before `now` out of the list, in list order.
template <class F>
void TakeDue(std::vector<KV_TimeEvent>& list, double now, F&& handle) {
    // Due events are moved out before any handler runs, so a handler may add to the list without
    // disturbing this loop. An event exactly at `now` stays for a later call.
    std::vector<KV_TimeEvent> due;
    auto keep = std::stable_partition(list.begin(), list.end(), [now](const KV_TimeEvent& e) { return !(e.time < now); });
    due.assign(keep, list.end());
    list.erase(keep, list.end());
    for (const KV_TimeEvent& e : due) handle(e);
}

}  // namespace

void Kovra::SchedulerTick() {
    auto* audio = GetRuntime().Service<engine::AudioEngine>();
    time = audio ? audio->Time() : 0.0;
    SchedulerSteps();
}

// Due ends are handled first, then at most one new step is planned, then the grid's pulses and the
// time marker catch up with the clock. `time` must be set beforehand, as SchedulerTick does.
void KovraBase::SchedulerSteps() {
    TakeDue(eventKillNote, time, [this](const KV_TimeEvent& e) {
        if (e.p < 0 || e.p >= static_cast<int>(patList.size()) || !patList[static_cast<size_t>(e.p)]) return;
        // A cell without a source has nothing sounding to fade.
        if (KV_Note* n = patList[static_cast<size_t>(e.p)]->Note(e.i, e.j); n && n->asrc) CreateFade(n->asrc, n->vol);
    });
    TakeDue(eventKillRoll, time, [this](const KV_TimeEvent& e) {
        if (e.i < 0 || e.i >= static_cast<int>(rolls.size()) || e.j < 0 || e.j >= kRollSources) return;
        if (engine::AudioSource* r = rolls[static_cast<size_t>(e.i)][static_cast<size_t>(e.j)]) CreateFade(r, r->Volume());
    });
    LoadSoundColorToggle();
    // The ends above are handled even when playback is stopped, so notes already sounding still
    // get their fades. Planning and the visual events wait until it runs again.
    if (!running) return;

    if (nextEventTime16 < time + kLookAhead) {
        const double s = nextEventTime16;
        CreateEventMoveMarker(s, x);
        // Seconds per step: at 120 bpm a step lasts 0.25 s.
        fullNote = 30.0f / bpm;
        // A pattern index past the list plays the step silent, and so does a pattern whose
        // notes are not made yet (it has no rows).
        KV_Pattern* P = p >= 0 && p < static_cast<int>(patList.size()) ? patList[static_cast<size_t>(p)] : nullptr;
        const int rows = P ? std::min(P->Rows(), RowCount()) : 0;
        for (int i = 0; i < rows; ++i) {
            KV_Note* n = P->Note(i, x);
            if (!n || !n->Clip() || (i < static_cast<int>(mute.size()) && mute[static_cast<size_t>(i)])) continue;
            // The shift is a fraction of a step, so 0.5 at 120 bpm delays the row by 0.125 s. The
            // nudge added next is already in seconds.
            const float shiftOffset = fullNote * P->shift[static_cast<size_t>(i)];
            const float startOffset = shiftOffset + n->nudge;
            const double t = s + startOffset;
            n->Source().PlayScheduled(t);
            const bool ends = n->length < kRingOut;
            // Length counts half steps. At 120 bpm a length of 4 lasts 0.5 s and its fade is due
            // 0.37 s after the start; a length of 1 lasts 0.125 s, less than the lead, so its end
            // is moved to the start time.
            const float lengthTime = n->length * (15.0f / bpm);
            if (ends) {
                const float endOffset = shiftOffset + n->nudge + lengthTime;
                // A note's end never comes before its own start (short notes at fast tempos).
                CreateEventKillNote(std::max(t, (s + endOffset) - kEndLead), i, x);
            }
            rollCount = n->roll;
            // The note itself is the first hit, so a roll of 3 adds two more. At 120 bpm with a
            // roll speed of 1 they start about 0.083 s and 0.167 s after it. A roll of 1 or less
            // adds none.
            for (int c = 1; static_cast<float>(c) < n->roll; ++c) {
                engine::AudioSource* r = i < static_cast<int>(rolls.size())
                                             ? rolls[static_cast<size_t>(i)][static_cast<size_t>(rollIndex)]
                                             : nullptr;
                if (r) {
                    // Roll sources are reused by different notes, so each one takes on this note's
                    // clip and settings before it is started.
                    CopyAsrc(&n->Source(), r);
                    const float rollOffset = (30.0f / bpm) * (static_cast<float>(c) / n->roll) * n->rollSpeed;
                    const double rollStart = s + (rollOffset + shiftOffset + n->nudge);
                    r->PlayScheduled(rollStart);
                    if (ends) {
                        const float endOffset = rollOffset + shiftOffset + n->nudge + lengthTime;
                        CreateEventKillRoll(std::max(rollStart, (s + endOffset) - kEndLead), i, rollIndex);
                    }
                }
                // One index is shared by all rows and runs round the ring, so successive hits use
                // different slots until it wraps.
                rollIndex = rollIndex == kRollSources - 1 ? 0 : rollIndex + 1;
            }
            CreateEventScale(t, i, x);
        }
        nextEventTime16 += 30.0f / bpm;
        // Step 15 ends the pattern even with glitch on. Since glitch draws the next step at
        // random, a pass then lasts until 15 is drawn, which may take fewer or more than 16 steps.
        if (x >= 15) {
            StartRoutine(HandlePatternSwitch());
            x = 0;
        } else if (glitch && glitch->IsOn()) {
            x = engine::Random::Shared().Range(0, 16);
        } else {
            x = x + 1;
        }
    }

    TakeDue(eventScale, time, [this](const KV_TimeEvent& e) {
        if (e.i < 0 || e.i >= static_cast<int>(arr.size()) || e.j < 0 || e.j >= 16) return;
        KV_Tog* cell = arr[static_cast<size_t>(e.i)][static_cast<size_t>(e.j)];
        if (!cell) return;
        cell->GetObject().transform.localScale = scale;
        StartRoutine(UndoScale(e.i, e.j));
    });
    // Marker events are added in time order, so only the front one needs testing. At most one is
    // used per call; step 2 puts the marker at 70.8.
    if (!moveMarker.empty() && moveMarker.front().time < time) {
        if (timeMarker) timeMarker->rect.anchoredPosition = {static_cast<float>(moveMarker.front().j) * kMarkerStep + kMarkerStart, -2};
        moveMarker.erase(moveMarker.begin());
    }
    // The marker's next move and the next played cell's pulse are known ahead: a window need
    // not look for them before they are due.
    engine::Runtime& rt = GetRuntime();
    if (!moveMarker.empty()) rt.ExpectChangeIn(moveMarker.front().time - time);
    for (const KV_TimeEvent& e : eventScale) rt.ExpectChangeIn(e.time - time);
}

// A source at volume 0.5 goes to 0.3, 0.1 and 0, and the fourth tick stops it and restores its
// volume for the next start. `k` moves on only when the entry stays, because erasing brings the
// next one into its place.
void KovraBase::FadeTick() {
    for (size_t k = 0; k < fadingSources.size();) {
        engine::AudioSource* src = fadingSources[k].asrc.Get();
        if (!src) {
            fadingSources.erase(fadingSources.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        if (src->Volume() > 0) {
            src->SetVolume(std::max(0.0f, src->Volume() - kFadeStep));
            ++k;
        } else {
            src->Stop();
            src->SetVolume(fadingSources[k].returnVol);
            fadingSources.erase(fadingSources.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

// Running fades are finished at once instead of just being forgotten; otherwise their sources
// would keep playing at a half-faded volume.
void KovraBase::DropPendingEnds() {
    eventKillNote.clear();
    eventKillRoll.clear();
    for (KV_Fade& fade : fadingSources) {
        if (engine::AudioSource* src = fade.asrc.Get()) {
            src->Stop();
            src->SetVolume(fade.returnVol);
        }
    }
    fadingSources.clear();
}

// All four events store `p` as it is now, since the scheduler may have moved to another pattern by
// the time they are due.
void KovraBase::CreateEventMoveMarker(double t, int j) { moveMarker.push_back(KV_TimeEvent::Make(t, 0, j, p)); }
void KovraBase::CreateEventKillNote(double t, int i, int j) { eventKillNote.push_back(KV_TimeEvent::Make(t, i, j, p)); }
void KovraBase::CreateEventKillRoll(double t, int i, int j) { eventKillRoll.push_back(KV_TimeEvent::Make(t, i, j, p)); }
void KovraBase::CreateEventScale(double t, int i, int j) { eventScale.push_back(KV_TimeEvent::Make(t, i, j, p)); }
void KovraBase::CreateFade(engine::AudioSource* asrc, float returnVol) { fadingSources.push_back({asrc, returnVol}); }

// Copies settings only and starts nothing. Both pointers must be valid.
engine::AudioSource* KovraBase::CopyAsrc(engine::AudioSource* current, engine::AudioSource* newSrc) {
    newSrc->SetClip(current->Clip());
    newSrc->SetVolume(current->Volume());
    newSrc->SetPan(current->Pan());
    newSrc->SetPitch(current->Pitch());
    return newSrc;
}

// Blinks the icon while the toggle is on by counting calls: grey at the 20th, white again at the
// 41st, where the count restarts.
void KovraBase::LoadSoundColorToggle() {
    if (!loadSoundTog || !loadSoundTog->IsOn()) return;
    ++udCount;
    engine::Object* first = loadSoundTog->GetObject().Child(0);
    engine::Object* icon = first ? first->Child(0) : nullptr;
    engine::Image* img = icon ? icon->GetComponent<engine::Image>() : nullptr;
    if (udCount == 20) {
        if (img) img->SetColor({0.5f, 0.5f, 0.5f, 1});
    } else if (udCount >= 41) {
        if (img) img->SetColor(engine::Color::White());
        udCount = 0;
    }
}

engine::Routine KovraBase::UndoScale(int i, int j) {
    co_await engine::WaitSeconds{kFlashTime};
    // The row is tested again because the grid may have changed during the wait. Callers have
    // already checked that neither index is negative and that the step is below 16.
    if (i < static_cast<int>(arr.size()) && arr[static_cast<size_t>(i)][static_cast<size_t>(j)])
        arr[static_cast<size_t>(i)][static_cast<size_t>(j)]->GetObject().transform.localScale = {1, 1, 1};
}

engine::Routine KovraBase::Scale(int i, int j, float delay) {
    co_await engine::WaitSeconds{delay};
    if (i < 0 || i >= static_cast<int>(arr.size()) || j < 0 || j >= 16 || !arr[static_cast<size_t>(i)][static_cast<size_t>(j)])
        co_return;
    arr[static_cast<size_t>(i)][static_cast<size_t>(j)]->GetObject().transform.localScale = {0.8f, 0.8f, 1};
    StartRoutine(UndoScale(i, j));
}

engine::Routine KovraBase::ClickFix(engine::AudioSource* src, float vol) {
    // The source may be destroyed during the wait, so it is held weakly and tested afterwards.
    engine::Weak<engine::AudioSource> source = src;
    co_await engine::WaitSeconds{0.01};
    if (!source) co_return;
    source->SetVolume(0);
    source->Stop();
    source->SetVolume(vol);
}

// Runs after a pattern's last step is planned. Choices 1 and 2 move to the next pattern, and 2
// also wraps from the last to the first. In other cases `p` stays and the pattern repeats, except
// that choice 1 ends a running export at the last pattern.
engine::Routine KovraBase::HandlePatternSwitch() {
    if (!arrangeSli) co_return;
    const int v = static_cast<int>(arrangeSli->Value());
    const int m = static_cast<int>(arrangeSli->MaxValue());
    // The scheduler moves on only to a pattern that exists.
    const bool nextExists = v + 1 < static_cast<int>(patList.size());
    if ((playChoice == 1 || playChoice == 2) && v < m && nextExists) {
        // `p` changes before the wait because steps are planned ahead of the sound; the slider
        // follows 0.4 s later, nearer to when the new pattern is heard.
        p = v + 1;
        co_await engine::WaitSeconds{0.4};
        arrangeSli->SetValue(arrangeSli->Value() + 1);
    } else if (playChoice == 2 && v == m) {
        p = 0;
        co_await engine::WaitSeconds{0.4};
        arrangeSli->SetValue(0);
    } else if (playChoice == 1 && v >= m && isExporting) {
        // The song's last step is planned: the notes still sounding ring into the capture.
        isExporting = false;
        Stop();
        co_await engine::WaitSeconds{0.8};
        FinishExport();
    }
}
