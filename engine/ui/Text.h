#pragma once
// A text label: its rectangle holds the text, aligned at one of nine anchors, wrapped at the
// rectangle's width unless wrapping is off. With rich text on (the default), inline colour
// markup "<color=NAME or #RRGGBB>...</color>" is shown in colour (see engine/render/Markup.h).
// Text that does not fit its rectangle ends in "…" (Ellipsis, the default), is cut at the
// rectangle's edges (Clip), or is drawn whole across them (Overflow). A text with colour markup
// is clipped rather than shortened.
//
// The laid-out image is cached: drawing an unchanged text costs one cache check.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Renderer;

enum class TextOverflow { Ellipsis, Clip, Overflow };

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

    TextOverflow Overflow() const { return overflow_; }
    void SetOverflow(TextOverflow o);

    // What is drawn instead of the text (an input field's caret); empty to show the text.
    void SetDisplayOverride(std::string text);
    // Characters [from, to) of the shown text (one line) drawn on a highlight; from == to for none.
    void SetHighlight(int from, int to);
    // The character boundary of the text (not its override) nearest to a screen point, as laid
    // out when last drawn: 0 before the first character. Nothing before the first draw.
    std::optional<int> CharacterIndexAt(Vec2 screenPoint) const;
    // What the last draw showed (shortened with "…" when it did not fit).
    const std::string& ShownText() const { return cachedRequest_.text; }

    void Draw(UiPainter& painter) override;

private:
    // The request's text, which overflows the area (canvas units), shortened to fit it, or
    // whole with `clip` set when it must be clipped instead.
    std::string Fit(Renderer& renderer, const TextRequest& request, Vec2 area, bool& clip) const;

    std::string text_;
    std::string override_;
    bool hasOverride_ = false;
    float fontSize_ = 28;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    TextOverflow overflow_ = TextOverflow::Ellipsis;
    int highlightFrom_ = 0;
    int highlightTo_ = 0;
    // The cached image and what it was made for.
    std::weak_ptr<const TextImage> cached_;
    TextRequest cachedRequest_;
    std::uint64_t cachedRenderer_ = 0;
    float cachedScale_ = 0;
    Vec2 cachedArea_;
    bool cachedClip_ = false;
    Vec2 drawnUnit_;           // the painter's unit scale at the last draw
    float drawnFontUnits_ = 0;  // 0 until drawn
    bool dirty_ = true;  // a setting of the text changed since the image was made
};

}  // namespace engine
