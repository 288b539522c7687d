/*
 * Converts a pointer event's current position into the object's own rectangle and returns the
 * local x, logging both coordinates, or returns 0 without logging when the conversion fails.
 */
#include "timeline/ClipHandlePos.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/ui/UiInput.h"

float ClipHandlePos::DebugPoint(const engine::PointerEventData& press) const {
    auto local = engine::UiInput::ScreenToLocalInRect(GetObject(), press.position);
    if (!local) return 0;
    engine::Log::Info("LocalCursor:(" + engine::FormatGeneral(local->x) + ", " + engine::FormatGeneral(local->y) + ")");
    return local->x;
}
