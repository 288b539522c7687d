/*
 * Draws the object's rectangle as a plain colour or as a picture, first shrinking the rectangle if
 * the aspect ratio is kept.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::Draw(UiPainter& painter) {
    Rect r = GetObject().WorldRect();
    Color c = DrawColor();
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    if (!picture_ || !picture_->GetTexture()) {
        painter.FillRect(r, c);
        return;
    }
    if (preserveAspect_ && picture_->Width() > 0 && picture_->Height() > 0) {
        float aspect = picture_->Width() / picture_->Height();
        // A square picture in a 200 by 100 rectangle becomes 100 wide and starts 50 further right.
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r = {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
        } else {
            float h = r.w / aspect;
            r = {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
        }
    }
    painter.DrawPicture(*picture_, r, c);
}

}  // namespace engine
