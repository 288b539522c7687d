#pragma once
// Colours of the file browser's graphics by labelled groups: each group lists images, texts and
// outlines under labels, and each association gives a label its colour. Set paints every
// labelled graphic with its association's colour times the global colour; Revert inverts the
// associations' colours (alpha kept) for the next Set. The switches run once each frame.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FileBrowser_Color : public engine::Component {
public:
    struct ImageColor {
        std::string _sLabel;
        std::vector<engine::Image*> _tImages;
    };
    struct TextColor {
        std::string _sLabel;
        std::vector<engine::Text*> _tTexts;
    };
    // An outline is drawn as an image of its own in this toolkit.
    struct OutlineColor {
        std::string _sLabel;
        std::vector<engine::Image*> _tOutlines;
    };
    std::vector<ImageColor> _tImagesColors;
    std::vector<TextColor> _tTextsColors;
    std::vector<OutlineColor> _tOutlinesColors;
};

class FileBrowser_ColorManager : public engine::Component {
public:
    struct LabelColor {
        std::string _sLabel;
        engine::Color _tColor{1, 1, 1, 1};
    };
    std::vector<FileBrowser_Color*> _tColors;
    std::vector<LabelColor> _tAssociations;
    engine::Color _tGlobalColor{1, 1, 1, 1};
    bool _bSet = false;
    bool _bRevert = false;

    void Set();
    void Revert();

protected:
    void Update() override;
};
