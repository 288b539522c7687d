#pragma once
// What the sample library asks of the step sequencer, which sits above it: the chooser's
// dropdown and by-pack toggle it fills and switches at start-up, the type icons it gives each
// sample, the hand-over that starts the transport and the refresh after an import. The
// sequencer (`Kovra`) is the one implementation; the screen points `Files::kv` at it.

#include <memory>

namespace engine {
class Dropdown;
class Picture;
class Toggle;
}  // namespace engine

class SequencerLink {
public:
    // The chooser's by-pack toggle (on: it lists packs; off: sample types).
    engine::Toggle* byPack = nullptr;
    // The sample-chooser dropdown; the library puts one option per pack in it.
    engine::Dropdown* kovraDrop = nullptr;

    virtual void PlayPause() = 0;
    virtual void RefreshPack() = 0;
    // Samples of a user pack were added while the screen runs (its files load in the
    // background): the chooser's current list may have grown.
    virtual void SamplesArrived() = 0;
    virtual std::shared_ptr<engine::Picture> TypeIcon(int typeIndex) const = 0;

protected:
    ~SequencerLink() = default;
};
