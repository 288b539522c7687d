#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

TextAlign Horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return TextAlign::Center;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Left;
    }
}

// 1 for the upper anchors, 0.5 for the middle, 0 for the lower ones.
float VerticalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 1;
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        default: return 0;
    }
}

float HorizontalFactor(TextAlign a) { return a == TextAlign::Left ? 0 : a == TextAlign::Center ? 0.5f : 1; }

}  // namespace

Text::Text() { SetColor(Color::Black()); }

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Text::SetFontSize(float size) {
    fontSize_ = size;
    dirty_ = true;
}

void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    dirty_ = true;
}

void Text::SetWrap(bool on) {
    wrap_ = on;
    dirty_ = true;
}

void Text::SetRichText(bool on) {
    richText_ = on;
    dirty_ = true;
}

void Text::SetDisplayOverride(std::string text) {
    hasOverride_ = !text.empty();
    override_ = std::move(text);
    dirty_ = true;
}

void Text::Draw(UiPainter& painter) {
    const std::string& shown = hasOverride_ ? override_ : text_;
    if (shown.empty() || fontSize_ <= 0) return;
    Rect r = GetObject().WorldRect();
    Vec2 unit = painter.UnitScale();
    Vec2 scale = GetObject().WorldScale2D();
    // Laid out in the canvas's own units, drawn at the canvas's scale.
    float fontUnits = fontSize_ * std::fabs(scale.y) / (unit.y != 0 ? std::fabs(unit.y) : 1);
    float wrapUnits = wrap_ ? r.w / (unit.x != 0 ? std::fabs(unit.x) : 1) : 0;
    Color color = DrawColor();
    if (color.a <= 0 || fontUnits < 0.5f) return;

    Renderer& renderer = painter.GetRenderer();
    auto image = cached_.lock();
    if (!image || dirty_ || cachedRenderer_ != renderer.Id() || cachedScale_ != renderer.Scale() ||
        cachedRequest_.fontSize != fontUnits || cachedRequest_.wrapWidth != wrapUnits || !(cachedRequest_.color == color)) {
        cachedRequest_ = TextRequest{shown, fontUnits, color, richText_, wrapUnits, Horizontal(alignment_)};
        image = renderer.LayoutText(cachedRequest_);
        cached_ = image;
        cachedRenderer_ = renderer.Id();
        cachedScale_ = renderer.Scale();
        dirty_ = false;
    }
    if (!image) return;
    Vec2 size{image->Size().x * std::fabs(unit.x), image->Size().y * std::fabs(unit.y)};
    Vec2 origin{r.x + (r.w - size.x) * HorizontalFactor(cachedRequest_.align), r.y + (r.h - size.y) * VerticalFactor(alignment_)};
    painter.DrawTextImage(*image, origin, size, Color::White());
}

}  // namespace engine
