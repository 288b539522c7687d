#pragma once
// Objects of the screen: a name, a tag, an active flag, a parent with ordered children, a rect
// transform for UI layout and a 3D transform, and the components that live on it.
//
// Canvas coordinates have their origin at the bottom left and y pointing up; one unit is one
// pixel of the reference canvas.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class Runtime;
class Component;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + w, y + h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Layout of a UI rectangle relative to its parent's rectangle, as anchors, pivot, anchored
// position and size delta.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2{1, 1} - pivot); }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Stretch over the whole parent rectangle, with optional insets.
    void Stretch(float inset = 0);
};

// Position, rotation and scale relative to the parent. The scale also scales UI rectangles.
struct Transform3D {
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};
};

// An object's rectangle expressed in canvas space: where its pivot is, how it is scaled, and
// its unscaled size.
struct Frame2D {
    Vec2 pivotWorld;
    Vec2 scale;
    Vec2 size;
    Vec2 pivotNorm;
};

class Object : public Lifetime {
public:
    ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return active_; }
    // Kept between changes of any object's active flag or parent, so the runtime's frame loops
    // and the drawing ask it of every component without walking up the tree each time.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // True from Destroy until the end of the frame.
    bool IsBeingDestroyed() const { return destroying_; }

    Runtime& GetRuntime() const { return *runtime_; }
    Weak<Object> Handle() { return Weak<Object>(this); }

    // Hierarchy. A null parent means the screen's root.
    Object* Parent() const;
    void SetParent(Object* parent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Object* Child(int index) const;
    std::vector<Object*> Children() const;
    int SiblingIndex() const;
    // An index past the end puts the object last (drawn on top); negative puts it first.
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Direct child by name, or the first descendant in depth-first sibling order.
    Object* FindChild(std::string_view name) const;
    Object* FindDescendant(std::string_view name) const;
    bool IsDescendantOf(const Object* ancestor) const;

    // UI rectangle.
    RectTransform rect;
    Transform3D transform;
    // The rectangle in the object's own space (origin at the pivot, unscaled).
    Rect LocalRect() const;
    // The rectangle in canvas (root) space, scales applied.
    Rect WorldRect() const;
    // For walks over many children of one parent: the parent's frame once (WorldFrame), then
    // each child's WorldRect from it without going up the tree again.
    Frame2D WorldFrame() const;
    static Rect ChildWorldRect(const Object& child, const Frame2D& parentFrame);
    Vec2 WorldPivot() const;
    Vec2 WorldScale2D() const;
    void SetWorldPivot(Vec2 p);
    // Converts a canvas point into this rectangle's local space (origin at the pivot).
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;

    // 3D pose in world space.
    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    Vec3 LossyScale() const;
    void SetWorldPosition(Vec3 p);
    void SetWorldRotation(Quat q);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;  // this object first, then descendants depth-first
    template <class T>
    std::vector<T*> GetComponentsInChildren() const;
    template <class T>
    T* GetComponentInParent() const;  // this object first, then ancestors
    std::vector<Component*> Components() const;
    // The same without making a list (the frame loops and the drawing walk every object).
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* ComponentAt(int index) const { return components_[static_cast<size_t>(index)].get(); }

    // Only the runtime makes objects (Runtime::CreateObject).
    class Key {
        friend class Runtime;
        Key() = default;
    };
    Object(Key, Runtime& runtime, std::string name);

private:
    friend class Runtime;
    friend class Component;
    Component& AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<Object> Detach();
    void Attach(std::unique_ptr<Object> child, int index);
    void DetachComponent(Component* c);
    static Rect RectOfFrame(const Frame2D& f);

    Runtime* runtime_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroying_ = false;
    mutable bool activeInHierarchy_ = true;
    mutable std::uint64_t activeVersion_ = 0;  // the runtime's hierarchy version it was read at
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
}

template <class T>
T* Object::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Object::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) {
        auto sub = child->GetComponentsInChildren<T>();
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

// Whether `a` comes before `b` in a walk of their tree from the root that takes an object
// before its descendants and siblings in order (false for the same object).
bool BeforeInTree(const Object& a, const Object& b);

}  // namespace engine
