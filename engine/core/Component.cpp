/*
 * Passes a component's routine, clock and update-list requests on to the Runtime of the object it
 * sits on. These calls need object_, which is set just before Awake runs, so a constructor must
 * not use them.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Runtime& Component::GetRuntime() const { return object_->GetRuntime(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return GetRuntime().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { GetRuntime().StopRoutine(handle); }
void Component::StopAllRoutines() { GetRuntime().StopRoutinesOf(this); }
bool Component::IsRunning(RoutineHandle handle) const { return GetRuntime().IsRunning(handle); }

void Component::WakeUpdates() {
    if (destroying_ || !object_) return;
    noUpdate_ = false;
    // SleepUpdates leaves the component listed until its next Update, so a wake before then only
    // clears noUpdate_; adding it again would list it twice.
    if (inUpdateLoop_) return;
    inUpdateLoop_ = true;
    GetRuntime().updaters_.push_back(this);
}

double Component::DeltaTime() const { return GetRuntime().DeltaTime(); }
double Component::Time() const { return GetRuntime().Time(); }

}  // namespace engine
