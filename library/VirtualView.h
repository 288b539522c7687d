#pragma once
// The file browser's scrolling row list. However long the list, only the rows that cover the
// visible part (plus one row's height above and below) exist as objects: a row that leaves that
// band at one end moves to the other end and is filled with the entry coming into view there.
// The list knows nothing of files: it knows the list's length and asks its owner, through the
// fill callback, to make a row show entry i. Each row is named by the index it shows.
//
// Rows are anchored to the top of the scroll view's content with their pivot at their top edge;
// y is the row's anchored position, 0 at the top of the content and negative downward.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
class ScrollRect;
}  // namespace engine

class VirtualView : public engine::Component {
public:
    using Callback = std::function<void(engine::Object& row, int index)>;

    engine::Object* _tTemplate = nullptr;  // the row every row is copied from (kept inactive)
    float _fHeight = 30;                   // row height
    float _fSpacing = 2;                   // gap between rows and above the first row
    Callback _tCallback;
    engine::ScrollRect* _tScrollRect = nullptr;
    std::vector<engine::Object*> _tView;  // the rows, top to bottom
    int _iTotalLength = 0;
    int _iStartSiblingIndex = 0;  // the active fixed items above the rows

    // Removes every row and builds the rows for the top of a list of `total` entries.
    void CreateView(int total, Callback callback);
    // The list grew to `total`: rows are added while the pool has room; nothing scrolls.
    void Grow(int total, Callback callback);
    // Removes every row, counts the fixed items and scrolls to the top.
    void ClearView();
    // Renews the layout after `_fHeight` changed: pool size, positions, heights.
    void UpdateLook();
    // The scroll view's change handler: recycles rows at the ends of the covered band.
    void UpdateView(engine::Vec2 unused = {});

    // How many rows may exist: whole rows in the view's height plus two rows, plus one.
    int PoolSize() const;
    // y of the row that shows entry `index`.
    float RowY(int index) const;
    float ContentHeight() const;
    // The index a row shows, read back from its name; -1 when the name is no index.
    static int IndexOf(const engine::Object& row);

protected:
    void Start() override;

private:
    engine::Object& MakeRow(int index);
    void Place(engine::Object& row, int index) const;
    void SetContentHeight();
    int listener_ = 0;
    engine::ScrollRect* listenedTo_ = nullptr;
};
