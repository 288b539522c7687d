#pragma once
// Copies of template objects: an object with its children and components, made independent of
// the original (file browser rows, timeline clips, pattern objects are made this way).
//
// The copy takes the names, tags, active flags, rect and 3D transforms and the sibling order of
// the original's tree, then each component, in the order the original's tree holds them
// (children before their parent, so a widget finds the copies of the graphics it points at).
// Components are copied by the copier registered for their type; a component without one is
// left out of the copy with a log line. Event listeners are never copied: they belong to
// whoever added them to the original, and the copy starts with none.
//
// References inside the copied tree are moved to the copy (CopyMap); references to anything
// outside stay as they are.

#include <functional>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class CopyMap {
public:
    // The copy of an object of the copied tree; anything else maps to itself.
    Object* Map(Object* original) const;
    // The copy of a component of the copied tree: components of children and earlier
    // components of the same object are copied before; one of the tree that has no copy (yet)
    // maps to null, never back to the original. A component outside the tree maps to itself.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = components_.find(static_cast<const Component*>(original));
        if (it != components_.end()) return dynamic_cast<T*>(it->second);
        return objects_.count(&original->GetObject()) ? nullptr : original;
    }

private:
    friend Object& CopyObject(const Object&, Object*);
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

// Makes on `into` the copy of `original` (a component of the registered type) and returns it.
using ComponentCopier = std::function<Component*(const Component& original, Object& into, const CopyMap& map)>;

// Registers (or replaces) the copier of a component type; process-wide.
void RegisterComponentCopier(std::type_index type, ComponentCopier copier);
template <class T, class F>
void RegisterCopier(F copy) {
    RegisterComponentCopier(typeid(T), [copy](const Component& c, Object& into, const CopyMap& map) -> Component* {
        return &copy(static_cast<const T&>(c), into, map);
    });
}
bool HasComponentCopier(std::type_index type);

// Copies `original` with its whole tree under `parent` (the screen's root when null), as its
// last child, keeping the local layout. Copying an object that is being destroyed copies it
// all the same.
Object& CopyObject(const Object& original, Object* parent);

}  // namespace engine
