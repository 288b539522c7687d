#pragma once
// The components of one kind that each screen keeps a list of as they wake and go (canvases,
// mesh renderers), so that drawing finds them without walking every object. Main thread only.

#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;

template <class T>
class ScreenList {
public:
    static void Add(const Runtime& rt, T* item) { All()[&rt].push_back(item); }
    static void Remove(const Runtime& rt, T* item) {
        auto& all = All();
        auto it = all.find(&rt);
        if (it == all.end()) return;
        std::erase(it->second, item);
        if (it->second.empty()) all.erase(it);
    }
    // In the order they were added.
    static const std::vector<T*>& Of(const Runtime& rt) {
        static const std::vector<T*> none;
        auto it = All().find(&rt);
        return it == All().end() ? none : it->second;
    }

private:
    static std::unordered_map<const Runtime*, std::vector<T*>>& All() {
        static std::unordered_map<const Runtime*, std::vector<T*>> all;
        return all;
    }
};

}  // namespace engine
