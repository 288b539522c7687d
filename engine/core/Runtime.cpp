/*
 * Drives the object tree frame by frame: input, pending starts, fixed steps that have come due,
 * updates, routines, destroys, then drawing. Components enter the hook lists through Register and
 * leave them when a hook proves to have nothing to do or when they are destroyed. Destroy marks
 * and queues; RunDestroys later frees the memory, so pointers met during the hooks outlast a
 * Destroy call. Routines are records that Resume runs until their next wait, and frameCount_ and
 * fixedCount_ decide when a wait may first be answered. Lists walked by index get null gaps or
 * dead records first and are compacted afterwards.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The record whose coroutine is on this thread's stack, or null. Resume saves and restores it, so
// a routine started from inside another one nests correctly.
thread_local Runtime::RoutineRecord* tCurrentRoutine = nullptr;

void ForEachDepthFirst(const Object& o, const std::function<bool(Object*)>& visit) {
    for (Object* c : o.Children()) {
        if (visit(c)) return;
        ForEachDepthFirst(*c, visit);
    }
}

// A match wins over its own descendants and over later siblings; `o` itself is not tested.
Object* FindIn(const Object& o, std::string_view name) {
    for (int i = 0; i < o.ChildCount(); ++i) {
        Object* c = o.Child(i);
        if (c->Name() == name) return c;
        if (Object* d = FindIn(*c, name)) return d;
    }
    return nullptr;
}

Object* FindTagIn(const Object& o, std::string_view tag) {
    for (int i = 0; i < o.ChildCount(); ++i) {
        Object* c = o.Child(i);
        if (c->Tag() == tag) return c;
        if (Object* d = FindTagIn(*c, tag)) return d;
    }
    return nullptr;
}

void CollectComponents(Object& o, std::vector<Component*>& out) {
    for (int i = 0; i < o.ComponentCount(); ++i) out.push_back(o.ComponentAt(i));
    for (int i = 0; i < o.ChildCount(); ++i) CollectComponents(*o.Child(i), out);
}


}  // namespace

Runtime::Runtime() : root_(std::make_unique<Object>(Object::Key{}, *this, "")) {
    // Zero anchors, pivot and size put the root's origin at the canvas's bottom-left corner.
    root_->rect.anchorMin = root_->rect.anchorMax = root_->rect.pivot = {0, 0};
    root_->rect.sizeDelta = {0, 0};
}

Runtime::~Runtime() {
    // Set first, so that Destroy calls made from OnDestroy below are ignored instead of queued.
    tearingDown_ = true;
    for (Component* c : components_)
        if (c) c->OnDestroy();
    // Coroutine frames go while the objects still exist, since their locals may refer to them; the
    // tree itself is released last.
    for (auto& r : routines_) {
        r->dead = true;
        if (r->root) r->root.destroy();
        r->root = {};
    }
    routines_.clear();
    // Components are deleted with their objects; keep the list from being read meanwhile.
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    pendingStart_.clear();
    root_.reset();
}

Object& Runtime::CreateObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(Object::Key{}, *this, std::move(name));
    Object& o = *owned;
    (parent ? parent : root_.get())->Attach(std::move(owned), -1);
    return o;
}

// Each component joins both hook lists at first; RunHooks drops it from one after a call that
// leaves the matching nothing-to-do flag set.
void Runtime::Register(Component* component) {
    components_.push_back(component);
    updaters_.push_back(component);
    fixedUpdaters_.push_back(component);
    pendingStart_.push_back(component);
}

// Marks the whole subtree at once, so its hooks stop for the rest of the frame although the memory
// stays until RunDestroys.
void Runtime::MarkDestroying(Object* object) {
    object->destroying_ = true;
    for (Component* c : object->Components()) c->destroying_ = true;
    for (Object* child : object->Children()) MarkDestroying(child);
}

void Runtime::Destroy(Object* object) {
    // An object below one already marked is refused here, as its ancestor's destruction takes it
    // along.
    if (!object || object == root_.get() || tearingDown_ || object->destroying_) return;
    MarkDestroying(object);
    destroyObjects_.push_back(object->Handle());
}

void Runtime::Destroy(Component* component) {
    if (!component || tearingDown_ || component->destroying_) return;
    component->destroying_ = true;
    destroyComponents_.push_back(Weak<Component>(component));
}

void Runtime::FlushDestroys() { RunDestroys(); }

Object* Runtime::Find(std::string_view name) const { return FindIn(*root_, name); }

// Each part is searched among all descendants of the previous match, not just its direct children:
// "A/C" also finds a C that lies under A/B. The search follows the first match of each part and
// does not go back to try another.
Object* Runtime::FindPath(std::string_view path) const {
    const Object* at = root_.get();
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        Object* next = FindIn(*at, part);
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return at == root_.get() ? nullptr : const_cast<Object*>(at);
}

Object* Runtime::FindWithTag(std::string_view tag) const { return FindTagIn(*root_, tag); }

std::vector<Object*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    ForEachDepthFirst(*root_, [&](Object* o) {
        if (o->Tag() == tag) out.push_back(o);
        return false;
    });
    return out;
}

// --- the frame ----------------------------------------------------------------------------------

void Runtime::RunFrame(Ticks delta) {
    // Time moves by at least one tick per frame, except in the first frame, which runs at the
    // starting time.
    if (delta <= 0) delta = 1;
    if (frameCount_ > 0) time_ += delta;
    delta_ = delta;
    inFrame_ = true;
    // Forgets the hints of the previous frame; ExpectChangeIn then lowers this value as the stages
    // report.
    expectedChange_ = std::numeric_limits<double>::infinity();

    if (inputStage_) inputStage_();
    RunPendingStarts();
    // Catches up with every step that has come due. With a step of 20 ticks, nextFixed_ at 20 and
    // time_ at 65, steps run at 20, 40 and 60, and nextFixed_ ends at 80.
    while (nextFixed_ <= time_) {
        fixedTime_ = nextFixed_;
        RunFixedStep();
        nextFixed_ += kFixedStepTicks;
    }
    RunHooks(updaters_, &Component::Update, &Component::noUpdate_, &Component::inUpdateLoop_);
    RunFrameRoutines();
    CollectRoutineGarbage();
    RunDestroys();
    if (drawStage_) drawStage_();

    inFrame_ = false;
    ++frameCount_;
}

void Runtime::RunFor(Ticks duration, Ticks frameDelta) {
    // Taken before the first frame, which does not advance time. Starting at 0 with a duration of
    // 100 and a delta of 30, frames run at 0, 30, 60 and 90; the remaining 10 ticks are not run.
    Ticks end = time_ + duration;
    if (frameCount_ == 0) {
        RunFrame(frameDelta);
    }
    while (time_ + frameDelta <= end) RunFrame(frameDelta);
}

// Walks by index because a hook may add components and make the vector reallocate. Components that
// are inactive or not started are passed over but keep their place.
void Runtime::RunHooks(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*nothingToDo,
                       bool Component::*listed) {
    // Components added meanwhile wait for the next loop (they have not started yet anyway).
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
        (c->*hook)();
        if (c->*nothingToDo) {
            if (listed) c->*listed = false;
            // Leaves a gap instead of erasing, so the indices of this walk stay valid;
            // CompactLists closes it later.
            list[i] = nullptr;
            listsHaveGaps_ = true;
        }
    }
}

void Runtime::RunPendingStarts() {
    std::vector<Component*> now;
    // Components added by a Start go into the emptied pendingStart_ and wait for the next frame,
    // so this loop is bounded.
    now.swap(pendingStart_);
    const std::uint64_t destroyedBefore = destroyedCount_;
    for (Component* c : now) {
        // Destroyed components leave the pending list; only one destroyed by a Start of this
        // very loop can still be in `now` (searched for then, not on every frame: components
        // of hidden windows wait here frame after frame).
        if (destroyedCount_ != destroyedBefore && std::find(components_.begin(), components_.end(), c) == components_.end())
            continue;
        if (c->destroying_) continue;
        if (!c->IsActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts once its object is active and it is enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

// Runs the fixed hooks, then the routines waiting for a step. A wait begun during this step
// carries the current fixedCount_ and is held until the next one.
void Runtime::RunFixedStep() {
    inFixedStep_ = true;
    RunHooks(fixedUpdaters_, &Component::FixedUpdate, &Component::noFixedUpdate_, nullptr);
    // The size is read again on each pass because Resume may start routines that append records;
    // the records are held by pointer, so `r` stays valid when the vector grows.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (!r.dead && !r.running && r.kind == WaitKind::FixedStep && r.registeredFixed < fixedCount_) Resume(r);
    }
    inFixedStep_ = false;
    ++fixedCount_;
    CollectRoutineGarbage();
}

void Runtime::ExpectChangeIn(double seconds) {
    // Written as a negated comparison so that NaN, like a negative value, becomes 0, meaning a
    // change is due now.
    if (!(seconds >= 0)) seconds = 0;
    expectedChange_ = std::min(expectedChange_, Time() + seconds);
}

// Combines the reported hints with the wake times of routines in a Seconds wait. Frame, fixed-step
// and condition waits do not count, so the result can be infinity while such routines are alive.
double Runtime::ExpectedChange() const {
    double earliest = expectedChange_;
    for (const auto& r : routines_)
        if (!r->dead && r->kind == WaitKind::Seconds) earliest = std::min(earliest, TicksToSeconds(r->wakeAt));
    return earliest;
}

void Runtime::RunFrameRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        // Holds back waits that began in this frame, so a routine that waits again is not resumed
        // twice in one frame.
        if (r.dead || r.running || r.registeredFrame >= frameCount_) continue;
        bool due = false;
        switch (r.kind) {
            case WaitKind::Seconds: due = time_ >= r.wakeAt; break;
            case WaitKind::Frame: due = true; break;
            case WaitKind::Until: due = r.condition && r.condition(); break;
            default: break;
        }
        if (due) Resume(r);
    }
}

// --- destroying -----------------------------------------------------------------------------------

void Runtime::DestroyComponentNow(Component* component) {
    component->OnDestroy();
    // Comes after OnDestroy so that routines OnDestroy itself starts for this component are
    // stopped too.
    StopRoutinesOf(component);
    for (auto* list : {&components_, &updaters_, &fixedUpdaters_}) {
        auto it = std::find(list->begin(), list->end(), component);
        if (it != list->end()) *it = nullptr;
    }
    listsHaveGaps_ = true;
    std::erase(pendingStart_, component);
    // Tells RunPendingStarts that a pointer in its local list may have gone stale.
    ++destroyedCount_;
}

void Runtime::DestroyNow(Object* object) {
    // Every OnDestroy of the subtree runs before anything is deleted, so one component can still
    // reach the others from there. Detach then hands over ownership, and the reset frees the
    // object with its descendants.
    std::vector<Component*> comps;
    CollectComponents(*object, comps);
    for (Component* c : comps) DestroyComponentNow(c);
    std::unique_ptr<Object> owned = object->Detach();
    owned.reset();
}

void Runtime::RunDestroys() {
    // Loops because an OnDestroy may queue further destroys. Each batch is moved to a local first,
    // so those additions cannot disturb the walk, and an entry already deleted along with an
    // ancestor shows up as a null weak handle.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& w : comps) {
            Component* c = w.Get();
            if (!c) continue;
            DestroyComponentNow(c);
            c->GetObject().DetachComponent(c);  // deletes it
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& w : objs)
            if (Object* o = w.Get()) DestroyNow(o);
    }
    CompactLists();
    CollectRoutineGarbage();
}

void Runtime::CompactLists() {
    // Not while a frame loop walks them by index (a fixed step's destroys run after its loop).
    if (!listsHaveGaps_) return;
    // std::erase keeps the order of the remaining entries, so the hooks go on running in
    // registration order.
    std::erase(components_, nullptr);
    std::erase(updaters_, nullptr);
    std::erase(fixedUpdaters_, nullptr);
    // Most components have no per-frame hook and leave those lists after their first frame: a
    // list that kept a long song's capacity would hold megabytes for nothing.
    for (auto* list : {&components_, &updaters_, &fixedUpdaters_})
        if (list->capacity() > 1024 && list->size() < list->capacity() / 4) list->shrink_to_fit();
    listsHaveGaps_ = false;
}

// --- routines -------------------------------------------------------------------------------------

Runtime::RoutineRecord* Runtime::CurrentRoutine() { return tCurrentRoutine; }

void Runtime::SetWait(RoutineRecord& r, std::coroutine_handle<> leaf, WaitKind kind, Ticks wakeAt,
                      std::function<bool()> condition) {
    // The leaf is the innermost suspended coroutine, which may be a child of r.root; Resume
    // continues there.
    r.leaf = leaf;
    r.kind = kind;
    r.wakeAt = wakeAt;
    r.condition = std::move(condition);
    // Gives a wait begun between frames the number of the frame before. If frame 8 is running, a
    // wait stores 8 and is eligible in frame 9; after it ends, frameCount_ is 9, the wait stores 8
    // and is eligible in frame 9 as well. The fixed-step count below works the same way.
    r.registeredFrame = inFrame_ ? frameCount_ : frameCount_ - 1;
    r.registeredFixed = inFixedStep_ ? fixedCount_ : fixedCount_ - 1;
}

void Runtime::Resume(RoutineRecord& r) {
    RoutineRecord* previous = tCurrentRoutine;
    tCurrentRoutine = &r;
    r.running = true;
    // Cleared before resuming: a kind still None afterwards shows that the routine suspended
    // without calling SetWait.
    r.kind = WaitKind::None;
    std::coroutine_handle<> leaf = r.leaf;
    leaf.resume();
    r.running = false;
    tCurrentRoutine = previous;
    // Tests the root and not the leaf, because a finished child passes control to its parent
    // within the same resume call.
    if (r.root.done()) {
        if (r.root.promise().error) {
            // An exception that reaches the root ends that routine with a log line and does not
            // escape into the frame loop.
            try {
                std::rethrow_exception(r.root.promise().error);
            } catch (const std::exception& e) {
                Log::Error(std::string("A timed routine failed: ") + e.what());
            } catch (...) {
                Log::Error("A timed routine failed");
            }
        }
        r.dead = true;
    } else if (r.kind == WaitKind::None && !r.dead) {
        Log::Error("A timed routine awaited something the runtime cannot wake; it was stopped");
        r.dead = true;
    }
    // Also frees a routine that was stopped while it ran, which StopRoutine could only mark.
    if (r.dead && r.root) {
        r.root.destroy();
        r.root = {};
    }
}

// Takes the coroutine frame over from `routine` and runs it to its first wait. A routine that
// finishes or fails before waiting gives an empty handle.
RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto rec = std::make_unique<RoutineRecord>();
    rec->runtime = this;
    rec->id = nextRoutineId_++;
    rec->owner = owner;
    rec->root = h;
    rec->leaf = h;
    RoutineRecord& r = *rec;
    routines_.push_back(std::move(rec));
    Resume(r);
    return r.dead ? RoutineHandle{} : RoutineHandle{r.id};
}

void Runtime::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : routines_) {
        if (r->id != handle.id || r->dead) continue;
        // Marked before the frame is destroyed, so a destructor in it that stops the same routine
        // again finds nothing to do. The record stays in the list for CollectRoutineGarbage, since
        // a caller may be walking it by index.
        r->dead = true;
        // A routine cannot be destroyed from inside itself; it ends when it next suspends.
        if (!r->running && r->root) {
            r->root.destroy();
            r->root = {};
        }
        return;
    }
}

void Runtime::StopRoutinesOf(Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.owner == owner && !r.dead) StopRoutine({r.id});
    }
}

// A routine stopped from inside itself reports false at once, even though its frame still exists.
bool Runtime::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& r : routines_)
        if (r->id == handle.id) return !r->dead;
    return false;
}

size_t Runtime::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->dead; }));
}

void Runtime::CollectRoutineGarbage() {
    if (tCurrentRoutine) return;  // never while a routine is on the stack
    // Records leave the list here, once dead and off the stack; until then RoutineCount and
    // IsRunning disregard the dead ones by their flag.
    std::erase_if(routines_, [](auto& r) {
        if (!r->dead || r->running) return false;
        if (r->root) r->root.destroy();
        return true;
    });
}

}  // namespace engine
