#pragma once
// Orders the 3D windows, its children, every frame by their distance to the main camera: the
// canvas on each child's first child gets the whole part of the distance times 100 as its
// sorting order.

#include "engine/core/Component.h"

class SpaceManager : public engine::Component {
public:
    void Organize();

protected:
    void Update() override { Organize(); }
};
