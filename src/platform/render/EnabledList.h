#pragma once
#include <algorithm>
#include <vector>

// The enabled, active components of one type, so the renderer and the other
// systems find them without walking the scene every frame.
template <class T>
class EnabledList {
public:
    static void Add(T* c) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    }
    static void Remove(T* c) { std::erase(Items(), c); }
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};
