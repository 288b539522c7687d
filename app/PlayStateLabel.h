#pragma once
// The transport's state in words beside the play button: "Playing" or "Stopped".

#include "engine/core/Component.h"

class Kovra;

class PlayStateLabel : public engine::Component {
public:
    Kovra* kv = nullptr;

protected:
    void Update() override;
};
