/*
 * Enters each resource in its device's table under its id, and takes it out again if the device
 * still exists.
 */
#include "platform/gfx/Resource.h"

#include "platform/gfx/Device.h"

namespace gfx {

namespace {

// Incremented before use, so the first id is 1.
uint64_t s_uLastId = 0;

} // namespace

Resource::Resource(Device &device, std::string sName)
    : m_pDevice(&device), m_sName(std::move(sName)), m_uId(++s_uLastId) {
    device.m_Resources[m_uId] = this;
}

Resource::~Resource() {
    if (m_pDevice) {
        m_pDevice->m_Resources.erase(m_uId);
    }
}

void Resource::SetBackendObject(std::unique_ptr<BackendObject> pObject) {
    m_pBackendObject = std::move(pObject);
}

Backend *Resource::GetBackend() const {
    return m_pDevice ? m_pDevice->m_pBackend.get() : nullptr;
}

} // namespace gfx
