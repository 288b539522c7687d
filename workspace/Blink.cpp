/*
 * Flashes an image twice as a coroutine, then runs an optional callback.
 */
#include "workspace/Blink.h"

#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"

engine::Routine DoubleBlink(engine::Object* g, engine::Color c, std::function<void()> then) {
    // Held weakly and tested after each wait, since the image can disappear while the routine is
    // suspended.
    engine::Weak<engine::Image> img = g ? g->GetComponent<engine::Image>() : nullptr;
    if (img) {
        const engine::Color before = img->GetColor();
        img->SetColor(c);
        co_await engine::WaitSeconds{0.2};
        if (img) img->SetColor(before);
        co_await engine::WaitSeconds{0.2};
        if (img) img->SetColor(c);
        co_await engine::WaitSeconds{0.2};
        if (img) img->SetColor(before);
    }
    // Also reached, without any wait, when there is no image.
    if (then) then();
}
