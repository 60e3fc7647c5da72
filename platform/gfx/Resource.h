// platform/gfx/Resource.h: base of everything a device creates
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Ref.h"

namespace gfx {

class Backend;
class Device;

// What a backend keeps for one resource.
struct BackendObject : plat::NoCopy {
    virtual ~BackendObject() = default;
};

// A resource that outlives its device is reported as a leak, and is still safe to release.
class Resource : public RefCounted {
public:
    // Shown in fault reports and recordings.
    const std::string &GetName() const { return m_sName; }

    // Unlike an address, never reused. Never 0.
    uint64_t GetId() const { return m_uId; }

    // Whether the device refuses a reset while this is alive.
    virtual bool BlocksReset() const { return false; }

    BackendObject *GetBackendObject() const { return m_pBackendObject.get(); }
    void SetBackendObject(std::unique_ptr<BackendObject> pObject);

protected:
    Resource(Device &device, std::string sName);
    ~Resource() override;

    // Null once the device is gone.
    Backend *GetBackend() const;

private:
    friend class Device;

    Device *m_pDevice;
    const std::string m_sName;
    const uint64_t m_uId;
    std::unique_ptr<BackendObject> m_pBackendObject;
};

} // namespace gfx
