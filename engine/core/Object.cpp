/*
 * Keeps the tree of objects and works out where each one is. A parent owns its children through
 * children_, while parent_ only points back; Detach and Attach move that ownership. Positions
 * aren't cached: the 2D frame (from rect) and the 3D pose (from transform) are computed on each
 * request by walking up the parents, so a changed parent shows at once. Only the active state is
 * cached, checked against a version counter shared through the Runtime.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The 2D layout shares the x and y of the 3D local scale, so changing that scale affects both.
Vec2 Scale2D(const Object& o) { return {o.transform.localScale.x, o.transform.localScale.y}; }

// Lays o out inside its parent's frame p, in the parent's unscaled units with the parent's pivot
// as origin. Parent 200 x 100 with pivot 0.5, anchors 0 to 1, offsets 10 and -10: the reference
// corners are (-100, -50) and (100, 50), the child's corners (-90, -40) and (90, 40), its size 180
// x 80.
Frame2D FrameUnder(const Object& o, const Frame2D& p) {
    const RectTransform& r = o.rect;
    Vec2 pMin = Vec2{0, 0} - p.size * p.pivotNorm;
    Vec2 refMin = pMin + r.anchorMin * p.size;
    Vec2 refMax = pMin + r.anchorMax * p.size;
    Vec2 cMin = refMin + r.OffsetMin();
    Vec2 cMax = refMax + r.OffsetMax();
    Vec2 size = cMax - cMin;
    Vec2 local = cMin + r.pivot * size;
    // Only the pivot position and the scale are in canvas terms. The size stays unscaled until
    // RectOfFrame multiplies it.
    return {p.pivotWorld + p.scale * local, p.scale * Scale2D(o), size, r.pivot};
}

Frame2D ComputeFrame(const Object& o) {
    const Object* parent = o.Parent();
    const RectTransform& r = o.rect;
    if (!parent) {
        // Children of the screen's root are laid out against a zero-sized rectangle at the
        // origin: the anchored position is the canvas position of the pivot.
        return {r.anchoredPosition, Scale2D(o), r.sizeDelta, r.pivot};
    }
    return FrameUnder(o, ComputeFrame(*parent));
}

Vec3 ParentLossy(const Object& o) { return o.Parent() ? o.Parent()->LossyScale() : Vec3{1, 1, 1}; }

}  // namespace

// Uses the current pivot, so set the pivot first. Offsets 10 and -10 with pivot 0.5 give a
// sizeDelta of -20, meaning 20 less than the span between the anchors, and an anchoredPosition of
// 0.
void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({inset, inset}, {-inset, -inset});
}

Object::Object(Key, Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Object::~Object() = default;

// Recomputes only when the version has moved since the last call, and refreshes the ancestors'
// caches on the way. It follows parent_, so the root's own flag counts too.
bool Object::ActiveInHierarchy() const {
    const std::uint64_t version = runtime_->hierarchyVersion_;
    if (activeVersion_ != version) {
        activeInHierarchy_ = active_ && (!parent_ || parent_->ActiveInHierarchy());
        activeVersion_ = version;
    }
    return activeInHierarchy_;
}

void Object::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Makes the cached state of every object in this runtime stale, descendants included, without
    // visiting them.
    ++runtime_->hierarchyVersion_;
}

// Hides the root: top-level objects report no parent, which ends the walks over positions and
// scales. Code that needs the root reads parent_.
Object* Object::Parent() const {
    if (!parent_ || parent_ == &runtime_->Root()) return nullptr;
    return parent_;
}

Object* Object::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int Object::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = SiblingIndex();
    // The final position. Moving A to 2 in A, B, C first leaves B, C and then inserts at 2, giving
    // B, C, A.
    int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to) return;
    auto owned = std::move(sib[static_cast<size_t>(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(owned));
}

Object* Object::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Depth first: a match deep under an earlier child wins over a later direct child.
Object* Object::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Object* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

bool Object::IsDescendantOf(const Object* ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Needs a parent. The caller receives ownership, and dropping the result destroys the object with
// its children.
std::unique_ptr<Object> Object::Detach() {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<Object> owned = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    ++runtime_->hierarchyVersion_;
    return owned;
}

// A negative index appends, and one past the end is clamped to it. The version changes because the
// new ancestors may be inactive.
void Object::Attach(std::unique_ptr<Object> child, int index) {
    child->parent_ = this;
    ++runtime_->hierarchyVersion_;
    int n = static_cast<int>(children_.size());
    int at = std::clamp(index < 0 ? n : index, 0, n);
    children_.insert(children_.begin() + at, std::move(child));
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
    Object* target = parent ? parent : &runtime_->Root();
    // Moving an object under itself or its own descendant would cut a loop off the tree. This also
    // keeps the root in place, as the attached objects descend from it.
    if (target == parent_ || target == this || target->IsDescendantOf(this)) return;
    // Read before the move, since these values are computed through the old parents.
    Vec3 worldPos = WorldPosition();
    Quat worldRot = WorldRotation();
    Vec3 lossy = LossyScale();
    Vec2 pivot = WorldPivot();
    target->Attach(Detach(), -1);
    if (keepWorldPose) {
        Vec3 pl = ParentLossy(*this);
        // A world scale of 2 under a parent of scale 4 becomes 0.5 locally. Where the parent's
        // scale is 0 no local value could restore it, so the world value is stored as it is.
        transform.localScale = {pl.x != 0 ? lossy.x / pl.x : lossy.x, pl.y != 0 ? lossy.y / pl.y : lossy.y,
                                pl.z != 0 ? lossy.z / pl.z : lossy.z};
        SetWorldRotation(worldRot);
        SetWorldPosition(worldPos);
        // Restores the pivot only; anchors and sizeDelta stay, so a stretched object takes its
        // size from the new parent.
        SetWorldPivot(pivot);
    }
}

// Unscaled, with the pivot at the origin: 100 x 40 with pivot 0.5 gives (-50, -20, 100, 40).
Rect Object::LocalRect() const {
    Frame2D f = ComputeFrame(*this);
    Vec2 min = Vec2{0, 0} - f.size * f.pivotNorm;
    return {min.x, min.y, f.size.x, f.size.y};
}

Frame2D Object::WorldFrame() const { return ComputeFrame(*this); }

// The frame must be that of the child's parent. Computing it once for many siblings saves walking
// up the tree for each.
Rect Object::ChildWorldRect(const Object& child, const Frame2D& frame) { return RectOfFrame(FrameUnder(child, frame)); }

Rect Object::WorldRect() const { return RectOfFrame(ComputeFrame(*this)); }

Rect Object::RectOfFrame(const Frame2D& f) {
    Vec2 worldSize = f.size * f.scale;
    Vec2 min = f.pivotWorld - worldSize * f.pivotNorm;
    // A negative scale mirrors the rectangle; keep the corner at the minimum.
    Rect r{min.x, min.y, worldSize.x, worldSize.y};
    // Width 100, scale -1, pivot 0.25 at canvas 0: x starts at 25 with w -100 and becomes -75 with
    // w 100.
    if (r.w < 0) { r.x += r.w; r.w = -r.w; }
    if (r.h < 0) { r.y += r.h; r.h = -r.h; }
    return r;
}

Vec2 Object::WorldPivot() const { return ComputeFrame(*this).pivotWorld; }
Vec2 Object::WorldScale2D() const { return ComputeFrame(*this).scale; }

void Object::SetWorldPivot(Vec2 p) {
    Frame2D f = ComputeFrame(*this);
    Vec2 delta = p - f.pivotWorld;
    Vec2 parentScale = Parent() ? ComputeFrame(*Parent()).scale : Vec2{1, 1};
    // The anchored position is in the parent's units: 30 on the canvas under a scale of 2 adds 15.
    // An axis the parent scales to 0 is left alone.
    rect.anchoredPosition += Vec2{parentScale.x != 0 ? delta.x / parentScale.x : 0,
                                  parentScale.y != 0 ? delta.y / parentScale.y : 0};
}

Vec2 Object::CanvasToLocal(Vec2 canvasPoint) const {
    Frame2D f = ComputeFrame(*this);
    Vec2 d = canvasPoint - f.pivotWorld;
    return {f.scale.x != 0 ? d.x / f.scale.x : 0, f.scale.y != 0 ? d.y / f.scale.y : 0};
}

// Calls the parent's TransformPoint, which asks for the parent's WorldPosition in turn, until a
// top-level object ends the recursion.
Vec3 Object::WorldPosition() const {
    const Object* p = Parent();
    if (!p) return transform.localPosition;
    return p->TransformPoint(transform.localPosition);
}

Quat Object::WorldRotation() const {
    const Object* p = Parent();
    // Normalised at each level so rounding doesn't build up along deep chains.
    return p ? (p->WorldRotation() * transform.localRotation).Normalized() : transform.localRotation;
}

// Multiplies the scales per axis and ignores rotation, so it is only approximate below a rotated
// parent with uneven scale.
Vec3 Object::LossyScale() const {
    const Object* p = Parent();
    return p ? Scale(p->LossyScale(), transform.localScale) : transform.localScale;
}

void Object::SetWorldPosition(Vec3 world) {
    const Object* p = Parent();
    transform.localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Object::SetWorldRotation(Quat q) {
    const Object* p = Parent();
    transform.localRotation = p ? (p->WorldRotation().Inverse() * q).Normalized() : q;
}

Vec3 Object::TransformPoint(Vec3 local) const {
    return WorldPosition() + WorldRotation() * Scale(LossyScale(), local);
}

// Undoes TransformPoint in reverse order: translation, rotation, scale. An axis with scale 0 can't
// be undone and gives 0.
Vec3 Object::InverseTransformPoint(Vec3 world) const {
    Vec3 v = WorldRotation().Inverse() * (world - WorldPosition());
    Vec3 s = LossyScale();
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

std::vector<Component*> Object::Components() const {
    std::vector<Component*> out;
    for (auto& c : components_) out.push_back(c.get());
    return out;
}

Component& Object::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before Register and Awake, because Awake may already use the object and its runtime.
    c.object_ = this;
    components_.push_back(std::move(component));
    runtime_->Register(&c);
    c.Awake();
    return c;
}

void Object::DetachComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    // Erasing the owning pointer destroys the component, so c must not be used afterwards.
    if (it != components_.end()) components_.erase(it);
}

// Orders objects as a walk that visits parents before children and siblings by index. An object
// doesn't come before itself.
bool BeforeInTree(const Object& a, const Object& b) {
    std::vector<const Object*> pa, pb;
    for (const Object* o = &a; o; o = o->Parent()) pa.push_back(o);
    for (const Object* o = &b; o; o = o->Parent()) pb.push_back(o);
    std::reverse(pa.begin(), pa.end());
    std::reverse(pb.begin(), pb.end());
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    // One path is the start of the other, so the shorter one is the ancestor and comes first.
    if (i == pa.size() || i == pb.size()) return pa.size() < pb.size();
    // Here the paths part at two children of the same parent: for A/B/C and A/D the indices of B
    // and D decide.
    return pa[i]->SiblingIndex() < pb[i]->SiblingIndex();
}

}  // namespace engine
