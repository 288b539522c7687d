#pragma once
// One pattern of the arrangement: rows x 16 notes and one shift per row (the row's delay as a
// fraction of a step). It builds its notes when it starts, the frame after it was added.

#include <vector>

#include "engine/core/Component.h"

class Effects;
class KV_Note;

class KV_Pattern : public engine::Component {
public:
    std::vector<std::vector<KV_Note*>> noteArr;
    std::vector<float> shift;
    Effects* fx = nullptr;

    // Whether the notes exist yet (they are made at start-up).
    bool Built() const { return built_; }
    int Rows() const { return static_cast<int>(noteArr.size()); }
    KV_Note* Note(int i, int j) const;

    void Enable(bool on);
    // Destroys every note, then the pattern itself; the caller takes it out of the list.
    void Delete();
    // Builds the notes now if the pattern has not started yet.
    void Build();

protected:
    void Start() override { Build(); }

private:
    engine::Routine AssignMixers(int i, int j);
    bool built_ = false;
};
