/*
 * Shows a long list with a small pool of row objects. CreateView and Grow fill the pool from the
 * template; after that each scroll change reaches UpdateView, which takes rows from one end,
 * refills them through the callback and puts them at the other. A row's name is the record of the
 * entry it shows, so the next index at either end is read back from the names. _tView must stay in
 * top to bottom order with consecutive indices, because its two end rows alone decide what moves.
 */
#include "library/VirtualView.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/ObjectCopy.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScrollRect.h"

void VirtualView::Start() {
    // Remembering the scroll view keeps a second Start from adding a second listener to it.
    if (_tScrollRect && listenedTo_ != _tScrollRect) {
        listener_ = _tScrollRect->OnValueChanged().AddListener([this](engine::Vec2 p) { UpdateView(p); });
        listenedTo_ = _tScrollRect;
    }
}

int VirtualView::PoolSize() const {
    if (!_tScrollRect) return 0;
    const float h = _fHeight;
    const float viewHeight = _tScrollRect->GetObject().LocalRect().h;
    if (h + _fSpacing <= 0) return 0;
    // With a view height of 320, rows of 30 and a gap of 2, this is (320 + 60) / 32 = 11.875, cut
    // to 11, plus 1: 12 rows.
    return static_cast<int>((viewHeight + 2 * h) / (h + _fSpacing)) + 1;
}

float VirtualView::RowY(int index) const {
    // Fixed items take the first slots: with one of them, height 30 and gap 2, entry 0 lies at -(2
    // + 32 * 1) = -34.
    return -(_fSpacing + (_fSpacing + _fHeight) * static_cast<float>(_iStartSiblingIndex + index));
}

float VirtualView::ContentHeight() const {
    return _fSpacing + (_fSpacing + _fHeight) * static_cast<float>(_iTotalLength + _iStartSiblingIndex);
}

int VirtualView::IndexOf(const engine::Object& row) {
    const std::string& n = row.Name();
    int v = -1;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    // The whole name must be a number: "12a" parses as 12 but stops early, so it gives -1.
    if (ec != std::errc() || end != n.data() + n.size()) return -1;
    return v;
}

void VirtualView::Place(engine::Object& row, int index) const {
    row.rect.anchoredPosition.y = RowY(index);
    row.rect.sizeDelta.y = _fHeight;
}

void VirtualView::SetContentHeight() {
    if (engine::Object* content = _tScrollRect ? _tScrollRect->Content() : nullptr) content->rect.sizeDelta.y = ContentHeight();
}

engine::Object& VirtualView::MakeRow(int index) {
    engine::Object& row = engine::CopyObject(*_tTemplate, _tTemplate->Parent());
    row.SetActive(true);
    if (_tCallback) _tCallback(row, index);
    // Named after the callback has run, so a name set there cannot replace the index.
    row.SetName(std::to_string(index));
    Place(row, index);
    return row;
}

void VirtualView::ClearView() {
    // The rows leave the content at once, so the new rows take their places and names in this
    // same frame; the objects themselves go at the end of the frame.
    for (engine::Object* row : _tView) {
        row->SetActive(false);
        row->SetParent(nullptr);
        GetRuntime().Destroy(row);
    }
    _tView.clear();
    _iStartSiblingIndex = 0;
    // Counted after the rows have left the content, so the active children still there are the
    // fixed items. An inactive template is not counted.
    if (engine::Object* content = _tScrollRect ? _tScrollRect->Content() : nullptr)
        for (int k = 0; k < content->ChildCount(); ++k)
            if (content->Child(k)->ActiveSelf()) ++_iStartSiblingIndex;
    if (_tScrollRect) _tScrollRect->SetVerticalNormalizedPosition(1);
}

void VirtualView::CreateView(int total, Callback callback) {
    _iTotalLength = total < 0 ? 0 : total;
    _tCallback = std::move(callback);
    // Must come before the rows are made: it counts the fixed items, and RowY and ContentHeight
    // build on that count.
    ClearView();
    const int n = PoolSize();
    if (_tTemplate)
        for (int i = 0; i < n && i < _iTotalLength; ++i) _tView.push_back(&MakeRow(i));
    SetContentHeight();
}

void VirtualView::Grow(int total, Callback callback) {
    _tCallback = std::move(callback);
    _iTotalLength = std::max(total, _iTotalLength);
    const int n = PoolSize();
    // Goes on from the last row's entry, not from the pool's size: after scrolling, a pool of 12
    // rows may end at entry 41, and the next is 42.
    int next = _tView.empty() ? 0 : IndexOf(*_tView.back()) + 1;
    while (_tTemplate && static_cast<int>(_tView.size()) < n && next < _iTotalLength) _tView.push_back(&MakeRow(next++));
    SetContentHeight();
}

void VirtualView::UpdateLook() {
    const int n = PoolSize();
    if (n < static_cast<int>(_tView.size())) {
        for (size_t k = static_cast<size_t>(n); k < _tView.size(); ++k) {
            _tView[k]->SetActive(false);
            _tView[k]->SetParent(nullptr);
            GetRuntime().Destroy(_tView[k]);
        }
        _tView.resize(static_cast<size_t>(n));
    } else if (static_cast<int>(_tView.size()) < n && static_cast<int>(_tView.size()) != _iTotalLength && _tTemplate) {
        int next = _tView.empty() ? 0 : IndexOf(*_tView.back()) + 1;
        while (static_cast<int>(_tView.size()) < n && next < _iTotalLength) _tView.push_back(&MakeRow(next++));
    }
    if (_tTemplate) _tTemplate->rect.sizeDelta.y = _fHeight;
    SetContentHeight();
    engine::Object* content = _tScrollRect ? _tScrollRect->Content() : nullptr;
    if (!content) return;
    int fixed = 0;
    for (int k = 0; k < content->ChildCount(); ++k) {
        engine::Object* child = content->Child(k);
        child->rect.sizeDelta.y = _fHeight;
        // Rows are skipped here and placed from their names below. The other active children are
        // stacked from slot 0 in child order; inactive ones get the new height but take no slot.
        if (std::find(_tView.begin(), _tView.end(), child) != _tView.end()) continue;
        if (!child->ActiveSelf()) continue;
        child->rect.anchoredPosition.y = -(_fSpacing + (_fSpacing + _fHeight) * static_cast<float>(fixed++));
    }
    for (engine::Object* row : _tView) Place(*row, IndexOf(*row));
}

void VirtualView::UpdateView(engine::Vec2) {
    if (_tView.empty() || !_tScrollRect) return;
    engine::Object* content = _tScrollRect->Content();
    engine::Object* viewport = _tScrollRect->Viewport();
    if (!content || !viewport) return;
    // Added to a row's y, this gives the row's place in the view. With a view height of 320 and
    // rows of 30, a last row at -700 with the content at 300 stands at -400, below the limit of
    // -350, and moves to the top.
    const float c = content->rect.anchoredPosition.y;
    const float viewHeight = viewport->LocalRect().h;
    const float h = _fHeight;
    // Toward the top: the last row, far below the view, becomes the row above the first.
    while (_tView.back()->rect.anchoredPosition.y + c < -viewHeight - h && IndexOf(*_tView.front()) - 1 >= 0) {
        engine::Object* row = _tView.back();
        const int index = IndexOf(*_tView.front()) - 1;
        if (_tCallback) _tCallback(*row, index);
        row->SetName(std::to_string(index));
        Place(*row, index);
        // An inactive template under the same content is a child too, but missing from the fixed
        // count, so the row goes one place further.
        row->SetSiblingIndex(_iStartSiblingIndex + (_tTemplate && _tTemplate->Parent() == content && !_tTemplate->ActiveSelf() ? 1 : 0));
        _tView.pop_back();
        _tView.insert(_tView.begin(), row);
    }
    // Toward the bottom: the first row, far above the view, becomes the row below the last.
    while (_tView.front()->rect.anchoredPosition.y + c > h && IndexOf(*_tView.back()) + 1 < _iTotalLength) {
        engine::Object* row = _tView.front();
        const int index = IndexOf(*_tView.back()) + 1;
        if (_tCallback) _tCallback(*row, index);
        row->SetName(std::to_string(index));
        Place(*row, index);
        row->SetAsLastSibling();
        // The list is reordered within the loop, so the next test sees the new end rows and one
        // long scroll step can move several rows.
        _tView.erase(_tView.begin());
        _tView.push_back(row);
    }
}
