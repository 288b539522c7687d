/*
 * Turns a slider's change into its handle's text; two flags pick the form.
 */
#include "shell/SliderText.h"

#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void SliderText::UpdateText(float val) {
    if (!handleText) return;
    if (length) {
        // A val of 7 shows as "3.5" and one of 25 as "off".
        handleText->SetText(val > 24.3f ? std::string("off") : engine::FormatFixed(static_cast<double>(val) * 0.5, 1));
        return;
    }
    if (shift) {
        static constexpr const char* kShifts[6] = {"0", "1/4", "1/3", "1/2", "2/3", "3/4"};
        if (!s) return;
        // This form compares the slider's own value, not val.
        const float v = s->Value();
        for (int k = 0; k < 6; ++k)
            if (v == static_cast<float>(k)) {
                handleText->SetText(kShifts[k]);
                return;
            }
        return;
    }
    handleText->SetText(engine::FormatFixed(val, 0));
}
