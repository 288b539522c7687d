#pragma once
// The runtime of one screen: owns every object, runs the frame loop and the timed routines,
// and keeps the clock in whole ticks.
//
// One frame, in order:
//   input events -> pending Starts -> fixed steps (FixedUpdate, then routines waiting for the
//   step) -> Update -> frame routines -> deferred destroys -> draw.
// The first frame runs at time 0; each later frame advances the clock by its delta first.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Objects. A null parent puts the object at the root of the screen.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    Object& Root() { return *root_; }
    // Deferred to the end of the current frame (or of the next one, outside a frame).
    void Destroy(Object* object);
    void Destroy(Component* component);
    // Runs the deferred destroys now (between frames).
    void FlushDestroys();

    // Lookups, depth-first in sibling order, inactive objects included.
    Object* Find(std::string_view name) const;
    // Names joined by "/": each name is searched among the descendants of the previous match.
    Object* FindPath(std::string_view path) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;

    // One frame of `delta` ticks.
    void RunFrame(Ticks delta);
    // Runs frames of `frameDelta` until the clock has advanced by at least `duration`.
    void RunFor(Ticks duration, Ticks frameDelta = TicksPerFrame(60));

    Ticks TimeTicks() const { return inFixedStep_ ? fixedTime_ : time_; }
    double Time() const { return TicksToSeconds(TimeTicks()); }
    double DeltaTime() const { return TicksToSeconds(inFixedStep_ ? kFixedStepTicks : delta_); }
    double FixedDeltaTime() const { return TicksToSeconds(kFixedStepTicks); }
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFrame() const { return inFrame_; }

    // A component that will change the screen by itself after a known time (the sequencer's
    // step marker) says so in each frame; a window can then sleep until then rather than look
    // for changes at its animating rate. ExpectedChange is the earliest Time() announced in the
    // last frame or at which a routine waiting out a time wakes, infinity when there is none.
    void ExpectChangeIn(double seconds);
    double ExpectedChange() const;

    // Engine services of this screen (the audio engine, the UI input, the renderer ...), looked
    // up by type. The runtime does not own them; whoever sets one keeps it alive.
    template <class T>
    void SetService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Stages the app plugs in: input comes first in a frame, drawing last.
    void SetInputStage(std::function<void()> stage) { inputStage_ = std::move(stage); }
    void SetDrawStage(std::function<void()> stage) { drawStage_ = std::move(stage); }

    // Routines (components call these through StartRoutine / StopRoutine).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RoutineCount() const;

    // Used by the awaitables.
    enum class WaitKind { None, Seconds, FixedStep, Frame, Until };
    struct RoutineRecord {
        Runtime* runtime = nullptr;
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle root;
        std::coroutine_handle<> leaf;  // the innermost frame, resumed when the wait ends
        WaitKind kind = WaitKind::None;
        Ticks wakeAt = 0;
        std::function<bool()> condition;
        std::int64_t registeredFrame = 0;
        std::int64_t registeredFixed = 0;
        bool running = false;
        bool dead = false;
    };
    static RoutineRecord* CurrentRoutine();
    void SetWait(RoutineRecord& record, std::coroutine_handle<> leaf, WaitKind kind, Ticks wakeAt,
                 std::function<bool()> condition);

private:
    friend class Object;
    friend class Component;
    void Register(Component* component);
    void Resume(RoutineRecord& record);
    void RunPendingStarts();
    void RunFixedStep();
    void RunFrameRoutines();
    void RunDestroys();
    void DestroyNow(Object* object);
    void DestroyComponentNow(Component* component);
    void CollectRoutineGarbage();
    void MarkDestroying(Object* object);
    void CompactLists();
    // Runs `hook` of each started, active and enabled component of `list`, dropping those whose
    // hook turned out to be the empty default or put itself to sleep (their `nothingToDo` flag
    // got set); `listed`, when given, is the flag saying a component is in `list`.
    void RunHooks(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*nothingToDo,
                  bool Component::*listed);

    std::unique_ptr<Object> root_;
    // Counts changes of active flags and parents; objects keep their ActiveInHierarchy until it moves.
    std::uint64_t hierarchyVersion_ = 1;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // The components whose Update / FixedUpdate do something (or have not run yet), creation
    // order; null where destroyed or found to do nothing.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    bool listsHaveGaps_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Weak<Object>> destroyObjects_;
    std::vector<Weak<Component>> destroyComponents_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t destroyedCount_ = 0;

    Ticks time_ = 0;
    Ticks delta_ = TicksPerFrame(60);
    Ticks fixedTime_ = 0;
    Ticks nextFixed_ = 0;
    std::int64_t frameCount_ = 0;
    std::int64_t fixedCount_ = 0;
    bool inFrame_ = false;
    double expectedChange_ = std::numeric_limits<double>::infinity();
    bool inFixedStep_ = false;
    bool tearingDown_ = false;
    std::unordered_map<std::type_index, void*> services_;
    std::function<void()> inputStage_;
    std::function<void()> drawStage_;
};

}  // namespace engine
