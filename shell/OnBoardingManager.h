#pragma once
// The five quick tips, shown one after another: each press of the tips' button hides the
// current tip and shows the next; leaving the fifth puts the first back, hides the tips and
// marks the first run as done ("firstTime").

#include <array>

#include "engine/core/Component.h"

namespace engine {
class Object;
}

class OnBoardingManager : public engine::Component {
public:
    int screenNum = 0;  // tips passed since the first, 0 to 4
    engine::Object* screen1 = nullptr;
    engine::Object* screen2 = nullptr;
    engine::Object* screen3 = nullptr;
    engine::Object* screen4 = nullptr;
    engine::Object* screen5 = nullptr;

    void Onboardswitch();
};
