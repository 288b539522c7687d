/*
 * Passes a cell's pointer and toggle events to the sequencer together with the cell's position and
 * what the press found. The press records the state, toggle changes carry whether a finger is
 * down, and the click hands over the recorded state.
 */
#include "sequencer/KV_Tog.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/Kovra.h"

void KV_Tog::Awake() {
    tog = GetObject().GetComponent<engine::Toggle>();
    // The column is the cell's place among its siblings, so their order in the row matters.
    j = GetObject().SiblingIndex();
    if (tog) tog->OnValueChanged().AddListener([this](bool on) { TogFunc(on); });
}

void KV_Tog::TogFunc(bool togOn) {
    if (main) main->TogFunc(togOn, i, j, fingerDown_);
}

engine::PointerKinds KV_Tog::HandledPointerKinds() const {
    return engine::PointerKind::Down | engine::PointerKind::Up | engine::PointerKind::Click;
}

void KV_Tog::OnPointerDown(const engine::PointerEventData&) {
    fingerDown_ = true;
    // Taken at the press, since the toggle has already switched when the click arrives.
    onWhenPressed_ = tog && tog->IsOn();
    KV_Note* n = main ? main->NoteAt(i, j) : nullptr;
    noteWhenPressed_ = n && n->active;
    if (main) main->TogPointerDown();
}

void KV_Tog::OnPointerUp(const engine::PointerEventData&) { fingerDown_ = false; }

void KV_Tog::OnPointerClick(const engine::PointerEventData&) {
    if (main) main->TogPointerClick(i, j, onWhenPressed_, noteWhenPressed_);
}

void KV_Tog::Set(engine::Color c, const std::shared_ptr<engine::Picture>& s) {
    if (auto* img = GetObject().GetComponent<engine::Image>()) img->SetColor(c);
    if (engine::Object* child = GetObject().Child(0))
        if (auto* icon = child->GetComponent<engine::Image>()) {
            icon->SetPicture(s);
            icon->SetEnabled(s != nullptr);
        }
}

void KV_Tog::Reset() { Set(KV_Note::kGrey, nullptr); }
