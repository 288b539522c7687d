#pragma once
// A text label: its rectangle holds the text, aligned at one of nine anchors, wrapped at the
// rectangle's width unless wrapping is off. With rich text on (the default), inline colour
// markup "<color=NAME or #RRGGBB>...</color>" is shown in colour (see engine/render/Markup.h).
// Text that does not fit is still drawn (it overflows the rectangle).
//
// The laid-out image is cached: drawing an unchanged text costs one cache check.

#include <memory>
#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on);
    bool RichText() const { return richText_; }
    void SetRichText(bool on);

    // What is drawn instead of the text (an input field's caret); empty to show the text.
    void SetDisplayOverride(std::string text);

    void Draw(UiPainter& painter) override;

private:
    std::string text_;
    std::string override_;
    bool hasOverride_ = false;
    float fontSize_ = 28;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    // The cached image and what it was made for.
    std::weak_ptr<const TextImage> cached_;
    TextRequest cachedRequest_;
    std::uint64_t cachedRenderer_ = 0;
    float cachedScale_ = 0;
    bool dirty_ = true;  // a setting of the text changed since the image was made
};

}  // namespace engine
