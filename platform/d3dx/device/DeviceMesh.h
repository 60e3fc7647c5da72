// platform/d3dx/device/DeviceMesh.h: a mesh with its vertex and index buffers on the device
#pragma once

#include "platform/d3dx/Mesh.h"
#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexDeclaration.h"

namespace plat {

// The layout of PxVertex for the device.
std::span<const gfx::VertexElement> GetPxVertexElements();

// Keeps the CPU mesh, which stays readable and editable; Upload makes the device see an edit.
class DeviceMesh {
public:
    DeviceMesh(gfx::Device &device, Mesh mesh) : m_Device(device), m_Mesh(std::move(mesh)) {}

    const Mesh &GetMesh() const { return m_Mesh; }
    Mesh &EditMesh() { return m_Mesh; }

    // False, with a log line, when a buffer cannot be made.
    bool Upload();

    // The faces of one attribute-table entry, with the mesh's buffers and layout; uploads first
    // when nothing was uploaded yet. An empty or unknown subset draws nothing.
    gfx::Result DrawSubset(uint32_t uSubset);

private:
    gfx::Device &m_Device;
    Mesh m_Mesh;
    gfx::Ref<gfx::VertexBuffer> m_pVertices;
    gfx::Ref<gfx::IndexBuffer> m_pIndices;
    gfx::Ref<gfx::VertexDeclaration> m_pDeclaration;
};

} // namespace plat
