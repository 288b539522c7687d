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
    engine::Object& list = Panel(parent, "Pattern List", {20, 20, 310, 92});
    struct Command {
        const char* name;
        const char* label;
        engine::Rect rect;
        void (Kovra::*run)();
    };
    const Command commands[] = {
        {"Previous Pattern", "◀", {3, 50, 40, 38}, &Kovra::PrevPattern},
        {"Next Pattern", "▶", {46, 50, 40, 38}, &Kovra::NextPattern},
        {"Copy Pattern", "Copy", {89, 50, 64, 38}, &Kovra::CopyPattern},
        {"Paste Pattern", "Paste", {156, 50, 68, 38}, &Kovra::PastePattern},
        {"Delete Pattern", "Delete", {227, 50, 80, 38}, &Kovra::DeletePattern},
        {"Copy Rows", "Copy rows", {4, 6, 149, 38}, &Kovra::CopyRow},
        {"Paste Rows", "Paste rows", {157, 6, 149, 38}, &Kovra::PasteRow},
    };
    for (const Command& c : commands) {
        engine::Button& b = engine::MakeButton(list, c.name, c.rect, c.label);
        if (auto* label = b.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(18);
        b.OnClick().AddListener([&kv, run = c.run] { (kv.*run)(); });
    }
    if (kv.arrangeSli) kv.arrangeSli->OnRelease().AddListener([&kv](float) { kv.PU_SliderArrange(); });
}

}  // namespace screen
