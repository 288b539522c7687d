#pragma once
// The control on one grid cell: forwards the pointer's press and click and every change of the
// cell's toggle to the sequencer, and paints the cell.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Pointer.h"

namespace engine {
class Picture;
class Toggle;
}  // namespace engine

class Kovra;

class KV_Tog : public engine::Component, public engine::PointerHandler {
public:
    engine::Toggle* tog = nullptr;
    Kovra* main = nullptr;
    int i = 0;
    int j = 0;

    void Set(engine::Color c, const std::shared_ptr<engine::Picture>& s);
    void Reset();
    void TogFunc(bool togOn);

    engine::PointerKinds HandledPointerKinds() const override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    // A finger is on the cell: the toggle's changes until it comes up are the finger's.
    bool fingerDown_ = false;
    bool onWhenPressed_ = false;
    bool noteWhenPressed_ = false;
};
