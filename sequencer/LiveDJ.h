#pragma once
// The live panel: the six rows of the grid as six tracks that a performer stores and switches
// while the song plays. Each track keeps the row strings stored for it; its dropdown picks one,
// which replaces the row of the current pattern. The panel also sets each track's mixer volume
// and stereo position and mutes and solos tracks. Nothing it does is an undo entry, and its
// stored entries live only as long as the screen (no project file carries them).

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Dropdown;
class Image;
class Object;
class Slider;
class Toggle;
}  // namespace engine

class Effects;
class Kovra;

class LiveDJ : public engine::Component {
public:
    static constexpr int kTracks = 6;

    // --- wiring (set when the screen is assembled; six of each) ---
    Kovra* kv = nullptr;
    Effects* fx = nullptr;
    std::vector<engine::Toggle*> trackTog;     // the tracks that store, delete, mute and solo act on
    std::vector<engine::Image*> muteOverlay;   // enabled: the track is shown as muted
    engine::Object* overlay = nullptr;         // the cover, shown while the panel is off
    std::vector<engine::Slider*> panSli;       // each track's stereo position, -1 .. 1
    std::vector<engine::Dropdown*> patternDropdown;  // option k stands for stored entry k

    // Per track, the stored row strings in the order stored.
    std::array<std::vector<std::string>, kTracks> track;
    // A store is under way: the dropdowns' change handlers do nothing.
    bool saving = false;

    // On: the cover goes, the note pan slider is locked, every row takes its track's pan and
    // the sample preview plays on the right. Off: the cover comes back, the note pan slider is
    // free and the preview is centred again; the rows keep their pans.
    void Power(bool x);
    // Stores the row of every selected track that is not stored for it yet (a green blink), or
    // blinks red for one that is.
    void SavePattern();
    // Removes the chosen entry of every selected track; the entry before it (or the new first
    // one) plays in its place, and the only entry's removal clears the row.
    void DeletePattern();
    // Every track plays.
    void All();
    // Flips the mute of every selected track.
    void Mute();
    // The selected tracks play, the others are muted.
    void Solo();

    void PatternChangeT1(int p) { PatternChange(0, p); }
    void PatternChangeT2(int p) { PatternChange(1, p); }
    void PatternChangeT3(int p) { PatternChange(2, p); }
    void PatternChangeT4(int p) { PatternChange(3, p); }
    void PatternChangeT5(int p) { PatternChange(4, p); }
    void PatternChangeT6(int p) { PatternChange(5, p); }
    void VolumeT1(float level) { Volume(0, level); }
    void VolumeT2(float level) { Volume(1, level); }
    void VolumeT3(float level) { Volume(2, level); }
    void VolumeT4(float level) { Volume(3, level); }
    void VolumeT5(float level) { Volume(4, level); }
    void VolumeT6(float level) { Volume(5, level); }
    void FadeT1(float val) { Fade(0, val); }
    void FadeT2(float val) { Fade(1, val); }
    void FadeT3(float val) { Fade(2, val); }
    void FadeT4(float val) { Fade(3, val); }
    void FadeT5(float val) { Fade(4, val); }
    void FadeT6(float val) { Fade(5, val); }

    // Track t's entry p into row t of the current pattern; nothing while a store runs or when
    // the track holds no entry p (an empty track's one option).
    void PatternChange(int t, int p);
    // The mixer volume of FX channel t in dB. When the rack shows that channel its volume
    // slider follows, and so does the channel's undo baseline, so that the rack's next volume
    // edit undoes to this value.
    void Volume(int t, float level);
    // The stereo pan of the notes of row t of the current pattern.
    void Fade(int t, float val);

    // The double blink of `g`'s image in colour c.
    engine::Routine ColorSignal(engine::Object* g, engine::Color c);

protected:
    void Start() override;

private:
    bool Selected(int t) const;
    engine::Dropdown* DropdownOf(int t) const;
    // Every marker to its row's mute state, so a muted track never looks as if it plays.
    void ShowMarkers();
};
