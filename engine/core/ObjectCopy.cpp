/*
 * Builds a copy in two passes: CopyTree makes the objects and records original-to-copy pairs, then
 * CopyComponents runs the registered copiers against that finished object map. This order lets a
 * copier translate a reference to any object of the tree, even one that comes later in the walk.
 * The copiers live in one mutex-guarded table shared by the whole process.
 */
#include "engine/core/ObjectCopy.h"

#include <mutex>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, ComponentCopier> copiers;
};

Registry& Copiers() {
    static Registry r;
    return r;
}

ComponentCopier FindCopier(std::type_index type) {
    Registry& r = Copiers();
    std::lock_guard lock(r.mutex);
    auto it = r.copiers.find(type);
    // The function is returned by value, so the copier runs after the lock is released and may
    // itself look up or register copiers without deadlocking.
    return it == r.copiers.end() ? ComponentCopier{} : it->second;
}

Object& CopyTree(const Object& from, Object* parent, std::unordered_map<const Object*, Object*>& map) {
    Object& to = from.GetRuntime().CreateObject(from.Name(), parent);
    to.SetTag(from.Tag());
    to.SetActive(from.ActiveSelf());
    to.rect = from.rect;
    to.transform = from.transform;
    map[&from] = &to;
    for (int i = 0; i < from.ChildCount(); ++i) CopyTree(*from.Child(i), &to, map);
    return to;
}

// Children first, then the object's own components in order.
void CopyComponents(const Object& from, CopyMap& map, std::unordered_map<const Component*, Component*>& done) {
    for (int i = 0; i < from.ChildCount(); ++i) CopyComponents(*from.Child(i), map, done);
    // CopyTree has already entered this object, so Map yields its copy here and not the fallback
    // to the original.
    Object& to = *map.Map(const_cast<Object*>(&from));
    for (Component* c : from.Components()) {
        ComponentCopier copier = FindCopier(typeid(*c));
        if (!copier) {
            Log::Error("Cannot copy the component " + std::string(typeid(*c).name()) + " of " + from.Name() +
                       ": its type has no copier; the copy goes without it");
            continue;
        }
        Component* made = copier(*c, to, map);
        // A null result leaves no entry, so later lookups of this component map to null.
        if (!made) continue;
        made->SetEnabled(c->Enabled());
        done[c] = made;
    }
}

}  // namespace

Object* CopyMap::Map(Object* original) const {
    if (!original) return nullptr;
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

void RegisterComponentCopier(std::type_index type, ComponentCopier copier) {
    Registry& r = Copiers();
    std::lock_guard lock(r.mutex);
    r.copiers[type] = std::move(copier);
}

bool HasComponentCopier(std::type_index type) { return static_cast<bool>(FindCopier(type)); }

Object& CopyObject(const Object& original, Object* parent) {
    // A copy that goes inside its own original is made beside it first: the walk over the
    // original must not meet the copy.
    const bool inside = parent && (parent == &original || parent->IsDescendantOf(&original));
    CopyMap map;
    Object& copy = CopyTree(original, inside ? nullptr : parent, map.objects_);
    CopyComponents(original, map, map.components_);
    // Passing false keeps the local layout rather than the pose the copy had under the root.
    if (inside) copy.SetParent(parent, false);
    return copy;
}

}  // namespace engine
