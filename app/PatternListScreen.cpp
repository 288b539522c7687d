// The pattern list's commands on the screen: previous and next pattern, copy and paste of the
// current pattern, delete, and copy and paste of the selected rows; and the commit of the
// arrangement slider when it is let go.

#include "app/ScreenParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sequencer/Kovra.h"

namespace screen {

void BuildPatternList(engine::Object& parent, Kovra& kv) {
    engine::Object& list = Panel(parent, "Pattern List", {8, 8, 444, 108});
    struct Command {
        const char* name;
        const char* label;
        engine::Rect rect;
        void (Kovra::*run)();
    };
    const Command commands[] = {
        {"Previous Pattern", "◀", {5, 58, 74, 44}, &Kovra::PrevPattern},
        {"Next Pattern", "▶", {85, 58, 74, 44}, &Kovra::NextPattern},
        {"Copy Pattern", "Copy", {165, 58, 133, 44}, &Kovra::CopyPattern},
        {"Paste Pattern", "Paste", {303, 58, 136, 44}, &Kovra::PastePattern},
        {"Copy Rows", "Copy rows", {5, 8, 133, 44}, &Kovra::CopyRow},
        {"Paste Rows", "Paste rows", {144, 8, 138, 44}, &Kovra::PasteRow},
        {"Delete Pattern", "Delete pattern", {287, 8, 152, 44}, &Kovra::DeletePattern},
    };
    for (const Command& c : commands) {
        engine::Button& b = engine::MakeButton(list, c.name, c.rect, c.label);
        if (auto* label = b.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(17);
        b.OnClick().AddListener([&kv, run = c.run] { (kv.*run)(); });
    }
    if (kv.arrangeSli) kv.arrangeSli->OnRelease().AddListener([&kv](float) { kv.PU_SliderArrange(); });
}

}  // namespace screen
