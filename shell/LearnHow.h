#pragma once
// The help page: a long scrolling page with a table of contents that jumps to its headers and
// tutorial places, and a text search. A search of two characters or more marks in red, in each
// text of the page that holds it (ignoring letter case), the first match's piece wherever it
// occurs in that same case, and scrolls to the first such text; Next and Previous step through
// them, wrapping at the ends. The counter reads "1/4", or "0" when nothing matched.
//
// The component sits on the page's scrolling content. The page's texts are taken when it
// starts (TakePage); a later search puts each text back as it was then.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "shell/HelpSearch.h"

namespace engine {
class InputField;
class Object;
class ScrollRect;
class Text;
}  // namespace engine

class LearnHow : public engine::Component {
public:
    // The page's scrolling: its vertical position is 1 at the top of the content, 0 at the bottom.
    engine::ScrollRect* verticalSlider = nullptr;
    engine::InputField* searchBox = nullptr;
    engine::Text* foundText = nullptr;
    std::vector<engine::Object*> headers;
    std::vector<engine::Object*> videos;
    float contentHeight = 0;
    std::vector<engine::Text*> textBoxes;
    std::vector<std::string> originalText;
    std::vector<float> calculatedScrollPositions;
    int positionIndex = 0;

    // What the start does: the content's height and every shown text of the page, in tree order.
    void TakePage();
    void Go2Header(int x);
    void Go2Video(int x);
    // The scroll position that shows `rt` (a rectangle on the page): 1 for one at the top of
    // the content, 0 for one a whole content height further down.
    float FindPositionFromRect(const engine::Object& rt) const;
    void Search();
    void FindNext();
    void FindPrevious();

protected:
    void Start() override { TakePage(); }

private:
    void ScrollTo(float position);
    void ShowCounter();
    // Each stored text as code points and folded, made once at start.
    std::vector<help_search::CodePoints> decoded_;
    std::vector<std::vector<char32_t>> folded_;
};
