#include "timeline/ScalleManager.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Object.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "timeline/ChannelManager.h"
#include "timeline/editmanager.h"

void ScalleManager::Start() {
    contentX = GetObject().rect.anchoredPosition.x;
    StartRoutine(scalereset());
}

engine::Routine ScalleManager::scalereset() {
    if (scaleSlide) scaleSlide->SetValue(8);
    co_await engine::WaitSeconds{0.1};
    if (scaleSlide) scaleSlide->SetValue(1.02);
    co_await engine::WaitSeconds{0.1};
    if (scaleSlide) scaleSlide->SetValue(1);
}

void ScalleManager::SlideChange() {
    if (!scaleSlide) return;
    const float z = scaleSlide->Value();
    // The slider's range keeps the zoom above 0; a zoom of 0 would leave nothing to see.
    if (!(z > 0)) return;
    GetObject().transform.localScale = {z, 1, 1};
    if (handle) handle->rect.sizeDelta.x = kHandleWidth / z;
    if (positionSlide && playbackValue) {
        const double T = playbackValue->PreciseMaxValue();
        // No timeline yet (a length of 0): the view has nothing to move toward.
        if (T > 0 && (!editor || editor->Length() > 0)) {
            const double v = positionSlide->PreciseValue();
            positionSlide->SetValue(v + (playbackValue->PreciseValue() / T - v) * 0.5);
        }
    }
    ApplyScroll();
}

void ScalleManager::ApplyScroll() {
    const float z = scaleSlide ? scaleSlide->Value() : 1.0f;
    const float v = positionSlide ? positionSlide->Value() : 0.0f;
    // The content scales about its centre: at zoom z it reaches (z - 1) x 500 units past each
    // side of the view, and the scroll value 0 .. 1 shows its left end .. its right end.
    GetObject().rect.anchoredPosition.x =
        contentX + (z - 1.0f) * timeline::kTimelineWidth * 0.5f * (1.0f - 2.0f * v);
    if (positionSlide && z > 0) positionSlide->SetSize(std::fmin(1.0f, 1.0f / z));
}

void ScalleManager::slideTouch() {
    isTouching = true;
    engine::Log::Info("itslit");
}

void ScalleManager::slideOff() { isTouching = false; }

void ScalleManager::Update() {
    // The handle marks the playhead inside the content.
    if (handle && playbackValue && playbackValue->PreciseMaxValue() > 0)
        handle->rect.anchoredPosition.x = static_cast<float>(
            (playbackValue->PreciseValue() / playbackValue->PreciseMaxValue() - 0.5) * timeline::kTimelineWidth);
    if (playbackUpdate && playbackUpdate->IsOn() && editor && editor->playpauser && !isTouching && positionSlide &&
        playbackValue && playbackValue->PreciseMaxValue() > 0)
        positionSlide->SetValue(playbackValue->PreciseValue() / playbackValue->PreciseMaxValue());

    auto* in = GetRuntime().Service<engine::UiInput>();
    const std::optional<engine::Pinch> pinch = in ? in->GetPinch() : std::nullopt;
    if (touchsheild) touchsheild->SetActive(pinch.has_value());
    if (!pinch || !scaleSlide || pinch->previousDistance == pinch->distance) return;
    // Fingers moving apart lower the zoom, moving together raise it: 0.005 a unit.
    scaleSlide->SetValue(scaleSlide->PreciseValue() +
                         static_cast<double>(pinch->previousDistance - pinch->distance) * perspectiveZoomSpeed * 0.01);
}
