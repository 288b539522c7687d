/*
 * Picks a slider band from the screen's aspect ratio at start and applies it to the title-bar
 * sliders.
 */
#include "workspace/SizeAdjust.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"

// Tested from widest down: 16:9 (1.78) takes the first row, 4:3 (1.33) falls through to the last.
SizeAdjust::Band SizeAdjust::BandFor(float aspect) {
    if (aspect >= 1.7f) return {1.3f, 0.95f, 0.6f};
    if (aspect >= 1.6f) return {1.2f, 0.9f, 0.6f};
    if (aspect >= 1.5f) return {1.13f, 0.845f, 0.56f};
    return {1.0f, 0.75f, 0.5f};
}

void SizeAdjust::Apply(float aspect) {
    const Band b = BandFor(aspect);
    for (engine::Slider* s : titleBarSliders) {
        if (!s) continue;
        s->SetMaxValue(b.maximum);
        s->SetValue(b.value);
        s->SetMinValue(b.minimum);
    }
}

void SizeAdjust::Start() {
    engine::Camera* cam = engine::Camera::Main(GetRuntime());
    // Without a main camera, the canvas's own proportions choose the band.
    Apply(cam ? cam->Aspect() : engine::kCanvasWidth / engine::kCanvasHeight);
}
