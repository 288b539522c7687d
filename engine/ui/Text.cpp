#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Markup.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiInput.h"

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

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets of every character boundary of `s`, the end included.
std::vector<size_t> Boundaries(const std::string& s) {
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size(); ++i)
        if (!IsContinuation(s[i])) out.push_back(i);
    out.push_back(s.size());
    return out;
}

// Half a unit of slack for the rounding of measured sizes.
bool Fits(Vec2 size, Vec2 area) { return size.x <= area.x + 0.5f && size.y <= area.y + 0.5f; }

const char* const kEllipsis = "\u2026";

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

void Text::SetOverflow(TextOverflow o) {
    overflow_ = o;
    dirty_ = true;
}

void Text::SetHighlight(int from, int to) {
    highlightFrom_ = from;
    highlightTo_ = to;
}

void Text::SetDisplayOverride(std::string text) {
    hasOverride_ = !text.empty();
    override_ = std::move(text);
    dirty_ = true;
}

std::string Text::Fit(Renderer& renderer, const TextRequest& request, Vec2 area, bool& clip) const {
    // The whole text does not fit.
    clip = false;
    bool plain = !request.richText || StripColorMarkup(request.text) == request.text;
    if (overflow_ == TextOverflow::Clip || !plain) {
        clip = true;
        return request.text;
    }
    // The longest start of the text that fits with "…" after it.
    std::vector<size_t> ends = Boundaries(request.text);
    auto shortened = [&](size_t count) {
        std::string s = request.text.substr(0, ends[count]);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s + kEllipsis;
    };
    TextRequest trial = request;
    size_t lo = 0, hi = ends.size() - 2;  // count of characters kept: lo fits (or is 0), hi + 1 does not
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        trial.text = shortened(mid);
        if (Fits(renderer.MeasureText(trial), area)) lo = mid;
        else hi = mid - 1;
    }
    trial.text = shortened(lo);
    if (lo == 0 && !Fits(renderer.MeasureText(trial), area)) {
        clip = true;  // not even "…" fits
        return request.text;
    }
    return trial.text;
}

std::optional<int> Text::CharacterIndexAt(Vec2 screenPoint) const {
    auto* renderer = GetObject().GetRuntime().Service<Renderer>();
    if (!renderer || drawnFontUnits_ <= 0 || text_.empty()) return std::nullopt;
    auto local = UiInput::ScreenToLocalInRect(GetObject(), screenPoint);
    if (!local) return std::nullopt;
    Rect lr = GetObject().LocalRect();
    Vec2 scale = GetObject().WorldScale2D();
    float unitX = drawnUnit_.x != 0 ? std::fabs(drawnUnit_.x) : 1;
    TextRequest m{text_, drawnFontUnits_, Color::Black(), false, 0, TextAlign::Left};
    float full = renderer->MeasureText(m).x;
    float areaWidth = lr.w * std::fabs(scale.x) / unitX;
    float x = (local->x - lr.x) * std::fabs(scale.x) / unitX - (areaWidth - full) * HorizontalFactor(Horizontal(alignment_));
    std::vector<size_t> ends = Boundaries(text_);
    int best = 0;
    float bestDistance = std::fabs(x);
    for (size_t i = 1; i < ends.size(); ++i) {
        m.text = text_.substr(0, ends[i]);
        float d = std::fabs(renderer->MeasureText(m).x - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Text::Draw(UiPainter& painter) {
    const std::string& shown = hasOverride_ ? override_ : text_;
    if (shown.empty() || fontSize_ <= 0) return;
    Rect r = GetObject().WorldRect();
    Vec2 scale = GetObject().WorldScale2D();
    // Laid out at the size it takes on the screen (in the screen canvas's units), so that the
    // glyphs are drawn for the display's pixels and never stretched: also in a 3D window, whose
    // own units are world units.
    const Vec2 screen = painter.ScreenScale(r);
    if (screen.x <= 0 || screen.y <= 0) return;
    float unitX = 1 / screen.x, unitY = 1 / screen.y;
    Renderer& renderer = painter.GetRenderer();
    float fontUnits = fontSize_ * std::fabs(scale.y) / unitY;
    // Off the flat canvas the size changes smoothly (a window sliding in): whole pixels only,
    // so that a slide lays the text out at a few sizes, not at one per frame.
    if (!painter.IsFlat() && renderer.Scale() > 0)
        fontUnits = std::round(fontUnits * renderer.Scale()) / renderer.Scale();
    float wrapUnits = wrap_ ? r.w / unitX : 0;
    Vec2 area{r.w / unitX, r.h / unitY};
    Color color = DrawColor();
    drawnUnit_ = {unitX, unitY};
    drawnFontUnits_ = fontUnits;
    if (color.a <= 0 || fontUnits < 0.5f) return;

    auto image = cached_.lock();
    if (!image || dirty_ || cachedRenderer_ != renderer.Id() || cachedScale_ != renderer.Scale() ||
        cachedRequest_.fontSize != fontUnits || cachedRequest_.wrapWidth != wrapUnits || !(cachedRequest_.color == color) ||
        !(cachedArea_ == area)) {
        TextRequest request{shown, fontUnits, color, richText_, wrapUnits, Horizontal(alignment_)};
        image = renderer.LayoutText(request);
        cachedClip_ = false;
        // Laid out whole first: most texts fit, and then that image is the one drawn.
        if (image && overflow_ != TextOverflow::Overflow && !Fits(image->Size(), area)) {
            request.text = Fit(renderer, request, area, cachedClip_);
            if (request.text != shown) image = renderer.LayoutText(request);
        }
        cachedRequest_ = std::move(request);
        cached_ = image;
        cachedRenderer_ = renderer.Id();
        cachedScale_ = renderer.Scale();
        cachedArea_ = area;
        dirty_ = false;
    }
    if (!image) return;
    Vec2 size{image->Size().x * unitX, image->Size().y * unitY};
    Vec2 origin{r.x + (r.w - size.x) * HorizontalFactor(cachedRequest_.align), r.y + (r.h - size.y) * VerticalFactor(alignment_)};
    if (cachedClip_) painter.PushClip(r);
    if (highlightFrom_ < highlightTo_ && cachedRequest_.text == shown) {
        std::vector<size_t> ends = Boundaries(shown);
        auto at = [&](int i) {
            TextRequest m{shown.substr(0, ends[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(ends.size()) - 1))]),
                          fontUnits, color, false, 0, TextAlign::Left};
            return renderer.MeasureText(m).x * unitX;
        };
        float a = at(highlightFrom_), b = at(highlightTo_);
        painter.FillRect({origin.x + a, origin.y, b - a, size.y}, {0.55f, 0.75f, 1, 1});
    }
    painter.DrawTextImage(*image, origin, size, Color::White());
    if (cachedClip_) painter.PopClip();
}

}  // namespace engine
