#pragma once
// An image: a rectangle in a colour (alpha included), or a picture tinted by that colour.

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    // Pictures compare by identity: Picture() == other means the very same picture.
    const std::shared_ptr<Picture>& GetPicture() const { return picture_; }
    void SetPicture(std::shared_ptr<Picture> picture) { picture_ = std::move(picture); }
    // Keeps the picture's aspect ratio inside the rectangle (centred) instead of stretching.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    void Draw(UiPainter& painter) override;

private:
    std::shared_ptr<Picture> picture_;
    bool preserveAspect_ = false;
};

}  // namespace engine
