#pragma once
// A helper on a clip's body that reports where a press lands inside its rectangle.

#include "engine/core/Component.h"
#include "engine/ui/Pointer.h"

class ClipHandlePos : public engine::Component {
public:
    // The press in the local coordinates of this rectangle (logged); its x, 0 when it cannot be
    // converted.
    float DebugPoint(const engine::PointerEventData& press) const;
};
