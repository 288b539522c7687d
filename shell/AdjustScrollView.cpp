/*
 * Zeroes one edge's offset at start, passing the others back unchanged.
 */
#include "shell/AdjustScrollView.h"

#include "engine/core/Object.h"

void AdjustScrollView::Start() {
    engine::RectTransform& r = GetObject().rect;
    r.SetOffsets({r.OffsetMin().x, 0}, r.OffsetMax());
}
