#pragma once
// Pulls a scroll view's bottom edge onto its anchors when it starts (the y of its lower-left
// offset becomes 0; x stays).

#include "engine/core/Component.h"

class AdjustScrollView : public engine::Component {
protected:
    void Start() override;
};
