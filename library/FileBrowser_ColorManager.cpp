/*
 * Paints labelled images, texts and outlines and inverts the stored colours, by a direct call or
 * through switches that Update clears after one run.
 */
#include "library/FileBrowser_ColorManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void FileBrowser_ColorManager::Update() {
    // With both switches on, the old colours are painted first and the inverted ones wait for the
    // next Set.
    if (_bSet) {
        Set();
        _bSet = false;
    }
    if (_bRevert) {
        Revert();
        _bRevert = false;
    }
}

void FileBrowser_ColorManager::Set() {
    for (const LabelColor& a : _tAssociations) {
        // Channels multiply: 0.8 under a global 0.5 gives 0.4. If two associations share a label,
        // the later one wins.
        const engine::Color c{a._tColor.r * _tGlobalColor.r, a._tColor.g * _tGlobalColor.g, a._tColor.b * _tGlobalColor.b,
                              a._tColor.a * _tGlobalColor.a};
        for (FileBrowser_Color* group : _tColors) {
            if (!group) continue;
            for (auto& set : group->_tImagesColors)
                if (set._sLabel == a._sLabel)
                    for (engine::Image* img : set._tImages)
                        if (img) img->SetColor(c);
            for (auto& set : group->_tTextsColors)
                if (set._sLabel == a._sLabel)
                    for (engine::Text* t : set._tTexts)
                        if (t) t->SetColor(c);
            for (auto& set : group->_tOutlinesColors)
                if (set._sLabel == a._sLabel)
                    for (engine::Image* o : set._tOutlines)
                        if (o) o->SetColor(c);
        }
    }
}

void FileBrowser_ColorManager::Revert() {
    // Red 0.2 becomes 0.8; a second run brings it back.
    for (LabelColor& a : _tAssociations) a._tColor = {1 - a._tColor.r, 1 - a._tColor.g, 1 - a._tColor.b, a._tColor.a};
}
