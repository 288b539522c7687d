#pragma once
// Components live on objects and receive the runtime's hooks, in creation order:
//   Awake        when added;
//   Start        before the first Update (a component added while the screen runs starts on
//                the next frame);
//   FixedUpdate  at every fixed-rate step (0.02 s);
//   Update       once per frame;
//   OnDestroy    when destroyed (destroying is deferred to the end of the frame).
// Only components that are enabled and whose object is active in the hierarchy start, update
// and step.

#include <cstdint>

#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace engine {

class Object;
class Runtime;

class Component : public Lifetime {
public:
    Component() = default;
    virtual ~Component();

    Object& GetObject() const { return *object_; }
    Runtime& GetRuntime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }

    // Runs the routine synchronously up to its first wait; it then lives until it ends, is
    // stopped, or this component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    template <class T>
    T* GetComponent() const;

    // A slot where a layer above keeps what kind of component this is for its own hot walks
    // (the drawing asks it of every component every frame), so they need no dynamic_cast;
    // 0 until that layer sets it. The type of a component never changes, nor does its kind.
    std::uint8_t CachedKind() const { return cachedKind_; }
    void SetCachedKind(std::uint8_t kind) const { cachedKind_ = kind; }

protected:
    virtual void Awake() {}
    virtual void Start() {}
    // A component that keeps these as they are is dropped from the runtime's frame loops the
    // first time it would run them, so only components with work in them cost a frame anything.
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnDestroy() {}

    // A component whose Update has work only now and then (a timeline clip while it is dragged
    // among a thousand at rest) leaves the frame loop with SleepUpdates, called from Update or
    // anywhere else (it leaves after its next Update), and comes back with WakeUpdates before
    // the work starts again; it then updates from the next frame's loop at the latest.
    void SleepUpdates() { noUpdate_ = true; }
    void WakeUpdates();

    // Frame time in frame context, the fixed interval in fixed-step context.
    double DeltaTime() const;
    // Seconds since the screen started (the fixed-step time in fixed-step context).
    double Time() const;

private:
    friend class Runtime;
    friend class Object;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool destroying_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool inUpdateLoop_ = true;  // in the runtime's list of updaters (they join it when added)
    mutable std::uint8_t cachedKind_ = 0;
};

}  // namespace engine
