#include "app/HelpPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

// Room below the last line, so that it never touches the panel's edge.
constexpr float kBottomMargin = 8;

}  // namespace

bool HelpPanel::Scrolls() const {
    if (!view || !view->Viewport()) return false;
    return measuredHeight_ > view->Viewport()->LocalRect().h + 0.5f;
}

void HelpPanel::Update() {
    Fit();
    // Shown again after it was hidden: from the top of the text.
    const std::int64_t frame = GetRuntime().FrameCount();
    if (view && lastShownFrame_ != frame - 1) view->SetVerticalNormalizedPosition(1);
    lastShownFrame_ = frame;
}

void HelpPanel::Fit() {
    if (!text || !view || !view->Content()) return;
    auto* renderer = GetRuntime().Service<engine::Renderer>();
    if (!renderer) return;
    engine::Object& content = *view->Content();
    // The text is laid out at the size it is drawn at: the window's scale against its canvas.
    const engine::Canvas* canvas = engine::CanvasOf(text->GetObject());
    const engine::Vec2 canvasScale = canvas ? canvas->GetObject().WorldScale2D() : engine::Vec2{1, 1};
    const engine::Vec2 ws = text->GetObject().WorldScale2D();
    const float sx = canvasScale.x != 0 ? std::fabs(ws.x / canvasScale.x) : 1;
    const float sy = canvasScale.y != 0 ? std::fabs(ws.y / canvasScale.y) : 1;
    if (sx <= 0 || sy <= 0) return;
    const float width = content.LocalRect().w * sx;
    const float scale = renderer->Scale() * sy;
    if (text->GetText() == measuredText_ && scale == measuredScale_ && width == measuredWidth_) return;
    const engine::TextRequest request{text->GetText(), text->FontSize() * sy, text->GetColor(), text->RichText(), width,
                                      engine::TextAlign::Left};
    measuredHeight_ = renderer->MeasureText(request).y / sy + kBottomMargin;
    measuredText_ = text->GetText();
    measuredScale_ = scale;
    measuredWidth_ = width;
    content.rect.sizeDelta.y = measuredHeight_;
    if (scrollbar) scrollbar->SetActive(Scrolls());
}
