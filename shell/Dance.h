#pragma once
// The dancer's controls: they act on the current figure, dancer[d]. Switched on, the figure
// stands at initPos and dances while the transport plays, else stands idle; switched off it is
// hidden (neither drawn nor touched). The turn is absolute, about the world's up axis.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Dancer;
class GlobalControls;

class Dance : public engine::Component {
public:
    std::vector<Dancer*> dancer;
    int d = 0;
    engine::Vec3 initPos{};
    GlobalControls* gc = nullptr;

    // The current figure plays "Dance1" on animation layer 0.
    void StartDance();
    // The current figure plays "Idle" on layer 0.
    void Idle();
    // Shows (at initPos, dancing when the transport plays, else idle) or hides the current figure.
    void OnOff(bool x);
    // Turns the current figure to `val` degrees about the up axis.
    void Rotate(float val);

private:
    Dancer* Current() const;
    void PlayState(const char* state);
};
