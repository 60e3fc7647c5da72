// shell/Tracked.h: an owning pointer whose allocation is counted by the allocation tracker
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

#include "shell/Debug.h"

// A string literal as a template argument.
template <size_t N>
struct strTagLiteral {
    constexpr strTagLiteral(const char (&szLiteral)[N]) { std::copy_n(szLiteral, N, szName); }

    char szName[N];
};

// Owns one T or nothing. T may be incomplete until the pointer creates or frees it.
//
//     hObject->m_pBlinking.Ensure().bOn = true;
template <class T, strTagLiteral Tag>
class Tracked {
public:
    Tracked() = default;
    Tracked(Tracked &&other) noexcept : m_pValue(std::exchange(other.m_pValue, nullptr)) {}
    Tracked &operator=(Tracked &&other) noexcept {
        if (this != &other) {
            Reset();
            m_pValue = std::exchange(other.m_pValue, nullptr);
        }
        return *this;
    }
    ~Tracked() { Reset(); }

    // The value, created with its defaults when there is none yet.
    T &Ensure() {
        if (!m_pValue) {
            m_pValue = new T();
            g_Debug.AddAllocation(Tag.szName);
        }
        return *m_pValue;
    }

    // Stores a copy; null frees. A value that exists already stays at its address, and is not
    // copied over itself.
    void Assign(const T *pSource) {
        if (pSource == m_pValue && pSource) {
            return;
        }
        if (pSource) {
            Ensure() = *pSource;
        } else {
            Reset();
        }
    }

    void Reset() {
        static_assert(sizeof(T) > 0, "freeing needs the definition of T");
        if (m_pValue) {
            g_Debug.RemoveAllocation(Tag.szName);
            delete std::exchange(m_pValue, nullptr);
        }
    }

    T ValueOrDefault() const { return m_pValue ? *m_pValue : T(); }

    T *Get() const { return m_pValue; }
    T *operator->() const { return m_pValue; }
    T &operator*() const { return *m_pValue; }
    explicit operator bool() const { return m_pValue != nullptr; }

private:
    T *m_pValue = nullptr;
};
