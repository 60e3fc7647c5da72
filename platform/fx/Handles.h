// platform/fx/Handles.h: from a handle back to its place in a list; private to the layer
#pragma once

#include <functional>
#include <vector>

namespace fx {

// False for null, and for the handle of another effect.
template <typename T>
bool IsHandleInto(const std::vector<T> &list, const T *pHandle) {
    return !std::less<>()(pHandle, list.data()) &&
           std::less<>()(pHandle, list.data() + list.size());
}

template <typename T>
size_t IndexIn(const std::vector<T> &list, const T *pHandle) {
    return static_cast<size_t>(pHandle - list.data());
}

} // namespace fx
