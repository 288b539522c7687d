#include "library/ObjectAppear.h"

#include "engine/core/Object.h"
#include "engine/core/ObjectCopy.h"
#include "engine/ui/Button.h"
#include "library/FileBrowser_Button.h"

namespace {

FileBrowser_Button* OwnRow(ObjectAppear& a) { return a.GetObject().GetComponent<FileBrowser_Button>(); }

void SetTappable(FileBrowser_Button* b, bool on) {
    if (b && b->_tButton) b->_tButton->SetInteractable(on);
}

}  // namespace

void ObjectAppear::Stop() {
    if (pending_) StopRoutine(pending_);
    pending_ = {};
}

void ObjectAppear::Appear() {
    Stop();
    appeared_ = true;
    SetTappable(thisButton, false);
    pending_ = StartRoutine(AppearAfterDelay());
}

engine::Routine ObjectAppear::AppearAfterDelay() {
    co_await engine::WaitSeconds{kAppearDelay};
    pending_ = {};
    // The type is read now, not at the tap: the row is what it shows after the wait.
    FileBrowser_Button* row = OwnRow(*this);
    if (someObject && row && row->_eType == FileBrowser_UI::ButtonType::File) someObject->SetActive(true);
}

void ObjectAppear::Disappear() {
    if (!appeared_) return;
    Stop();
    appeared_ = false;
    pending_ = StartRoutine(DisappearAfterDelay());
}

engine::Routine ObjectAppear::DisappearAfterDelay() {
    co_await engine::WaitSeconds{kDisappearDelay};
    pending_ = {};
    if (someObject) someObject->SetActive(false);
    // Without this a file row whose companion came and went could not be tapped again until the
    // next listing.
    SetTappable(thisButton, true);
}

void ObjectAppear::Reset() {
    Stop();
    appeared_ = false;
    if (someObject) someObject->SetActive(false);
}

void ObjectAppear::RegisterCopier() {
    engine::RegisterCopier<ObjectAppear>([](const ObjectAppear& o, engine::Object& into, const engine::CopyMap& map) -> ObjectAppear& {
        ObjectAppear& c = into.AddComponent<ObjectAppear>();
        c.someObject = map.Map(o.someObject);
        c.thisButton = map.Map(o.thisButton);
        return c;
    });
}
