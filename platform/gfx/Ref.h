// platform/gfx/Ref.h: shared ownership of graphics objects
#pragma once

#include <utility>

#include "platform/os/NoCopy.h"

namespace gfx {

// The count lives in the object, so functions take plain pointers and can still keep a share.
class RefCounted : plat::NoCopy {
public:
    int GetRefCount() const { return m_iRefCount; }

    // For Ref; other code holds a Ref instead of counting by hand.
    void AddRef() const { ++m_iRefCount; }
    void Release() const;

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    mutable int m_iRefCount = 0;
};

// Converts to and from a plain pointer. Assigning null releases the share.
template <typename T>
class Ref {
public:
    constexpr Ref() = default;
    Ref(T *pObject) : m_pObject(pObject) {
        if (m_pObject) {
            m_pObject->AddRef();
        }
    }
    Ref(const Ref &other) : Ref(other.m_pObject) {}
    Ref(Ref &&other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    ~Ref() {
        if (m_pObject) {
            m_pObject->Release();
        }
    }

    Ref &operator=(Ref other) noexcept {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }

    T *Get() const { return m_pObject; }
    T *operator->() const { return m_pObject; }
    operator T *() const { return m_pObject; }

private:
    T *m_pObject = nullptr;
};

} // namespace gfx
