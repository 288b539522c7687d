#pragma once
// One pattern of the arrangement: rows x 16 notes and one shift per row (the row's delay as a
// fraction of a step). Its notes are built when it starts, or at once by `Build`; the
// sequencer builds every pattern it makes at once, so no pattern of its list is without notes.

#include <vector>

#include "engine/core/Component.h"
#include "sequencer/PatternText.h"

class Effects;
class KV_Note;

class KV_Pattern : public engine::Component {
public:
    std::vector<std::vector<KV_Note*>> noteArr;
    std::vector<float> shift;
    // Per row, the sample groups of an opened text whose sample the library does not have (a
    // pack removed or renamed since): kept as they were read, at most one entry per step, so
    // that every save, undo and copy writes them back and the song is whole again once the
    // pack returns. They play nothing; clearing the row drops them.
    std::vector<std::vector<pattern_text::Group>> missing;
    Effects* fx = nullptr;
    // Which pattern the undo history means: entries made on a pattern name it by this number.
    // A pattern put back by the undo of a delete takes the number of the one deleted, so the
    // entries made before the delete still find it. Unique at creation.
    int identity = NextIdentity();
    // The pattern sits on an object made for it alone, which goes with it when it is deleted.
    bool ownsObject = false;

    // Whether the notes exist yet.
    bool Built() const { return built_; }
    int Rows() const { return static_cast<int>(noteArr.size()); }
    KV_Note* Note(int i, int j) const;

    void Enable(bool on);
    // Destroys every note, then the pattern itself (and its object when it owns it); the
    // caller takes it out of the list.
    void Delete();
    // Builds the notes now if the pattern has not started yet: each note's source exists and
    // plays through its row's group from this moment.
    void Build();

    static int NextIdentity();

protected:
    void Start() override { Build(); }

private:
    bool built_ = false;
};
