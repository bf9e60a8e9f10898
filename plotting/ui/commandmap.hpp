// A window's message map as a table: each row routes one command id, or a range of ids, to a
// member of the window. Rows are read in order; an id that no row names is not handled.
#pragma once

#include <cstddef>

template <class T> struct CommandRoute {
    // One id to a handler without arguments.
    constexpr CommandRoute(int id, void (T::*handler)()) : first(id), last(id), onId(handler) {}
    // The ids first..last to a handler that takes the id.
    constexpr CommandRoute(int firstId, int lastId, void (T::*handler)(int))
        : first(firstId), last(lastId), onRange(handler) {}

    int first;
    int last;
    void (T::*onId)() = nullptr;
    void (T::*onRange)(int) = nullptr;
};

// Runs the handler of id on target; false when no row names it.
template <class T, std::size_t N>
bool RouteCommand(T& target, const CommandRoute<T> (&map)[N], int id) {
    for (const CommandRoute<T>& route : map) {
        if (id < route.first || id > route.last) continue;
        route.onRange ? (target.*route.onRange)(id) : (target.*route.onId)();
        return true;
    }
    return false;
}
