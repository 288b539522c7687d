#pragma once
// The highlight of the browser's tapped row. It follows the selected entry, not a row: a row
// recycled for another entry loses it, and the entry's row gets it back when it scrolls into
// view again. A tap on a project file preselects "Open project"; a file row shows the okay button.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Dropdown;
class Object;
}  // namespace engine

class FileBrowser_Button;
class FileBrowser_UI;

class SelectManager : public engine::Component {
public:
    engine::Object* okayButton = nullptr;
    engine::Dropdown* action = nullptr;
    engine::Color selected{1, 0.85f, 0.4f, 1};
    engine::Color unselected{0.93f, 0.94f, 0.96f, 1};
    FileBrowser_UI* ui = nullptr;

    // A tap on row `t`: a second tap on the highlighted row takes the highlight off.
    void SetSelected(FileBrowser_Button& t);
    // The listing index that has the highlight, -1 when none.
    int Highlighted() const { return highlighted_; }
    // Colours a row that was just filled with entry `index`.
    void Colour(FileBrowser_Button& row, int index) const;
    void Clear() { highlighted_ = -1; }

private:
    int highlighted_ = -1;
};
