/*
 * Puts a CPU mesh into device buffers and draws it one attribute range at a time. Upload creates
 * the layout and buffers where needed and copies the mesh into them, and DrawSubset calls it by
 * itself only while there is no vertex buffer. After a change through EditMesh the caller must
 * therefore call Upload, or the device goes on drawing the old data.
 */
#include "platform/d3dx/device/DeviceMesh.h"

#include <cstddef>
#include <cstring>

#include "platform/os/Log.h"

namespace plat {

namespace {

// Offsets come from PxVertex itself, so moving a member needs no change here, but a changed type
// or a new member does.
constexpr gfx::VertexElement PX_VERTEX_ELEMENTS[] = {
    {offsetof(PxVertex, position), gfx::ElementType::Float3, gfx::ElementUsage::Position},
    {offsetof(PxVertex, color), gfx::ElementType::Argb, gfx::ElementUsage::Diffuse},
    {offsetof(PxVertex, normal), gfx::ElementType::Float3, gfx::ElementUsage::Normal},
    {offsetof(PxVertex, tangent), gfx::ElementType::Float3, gfx::ElementUsage::Tangent},
    {offsetof(PxVertex, binormal), gfx::ElementType::Float3, gfx::ElementUsage::Binormal},
    {offsetof(PxVertex, uv), gfx::ElementType::Float2, gfx::ElementUsage::TexCoord},
    {offsetof(PxVertex, fTessFactor), gfx::ElementType::Float1, gfx::ElementUsage::TessFactor},
};

} // namespace

std::span<const gfx::VertexElement> GetPxVertexElements() {
    return PX_VERTEX_ELEMENTS;
}

bool DeviceMesh::Upload() {
    if (!m_pDeclaration) {
        m_pDeclaration = m_Device.CreateVertexDeclaration("PxVertex", GetPxVertexElements());
    }
    const size_t uVertexBytes = m_Mesh.vertices.size() * sizeof(PxVertex);
    // A buffer is kept while its byte size still fits exactly, so editing values reuses it and
    // changing the vertex count makes a new one.
    if (!m_pVertices || m_pVertices->GetSize() != uVertexBytes) {
        m_pVertices = m_Device.CreateVertexBuffer("Mesh vertices", uVertexBytes);
    }
    if (!m_pIndices || m_pIndices->GetSize() != m_Mesh.indices.size() * sizeof(uint16_t)) {
        // Created by number of indices, whereas the vertex buffer is created by bytes.
        m_pIndices = m_Device.CreateIndexBuffer("Mesh indices", m_Mesh.indices.size());
    }
    if (!m_pDeclaration || !m_pVertices || !m_pIndices) {
        Log("A mesh of %zu vertices cannot be given to the card", m_Mesh.vertices.size());
        return false;
    }
    std::memcpy(m_pVertices->Lock<std::byte>().data(), m_Mesh.vertices.data(), uVertexBytes);
    m_pVertices->Unlock();
    std::memcpy(m_pIndices->Lock<uint16_t>().data(), m_Mesh.indices.data(),
                m_Mesh.indices.size() * sizeof(uint16_t));
    m_pIndices->Unlock();
    return true;
}

gfx::Result DeviceMesh::DrawSubset(uint32_t uSubset) {
    // An entry without faces counts as success, so callers may loop over subsets without checking
    // them first.
    if (uSubset >= m_Mesh.attributeTable.size() || m_Mesh.attributeTable[uSubset].uFaceCount == 0) {
        return gfx::Result::Ok;
    }
    if (!m_pVertices && !Upload()) {
        return gfx::Result::InvalidCall;
    }
    const AttributeRange &range = m_Mesh.attributeTable[uSubset];
    m_Device.SetVertexDeclaration(m_pDeclaration);
    m_Device.SetStreamSource(m_pVertices, sizeof(PxVertex));
    m_Device.SetIndices(m_pIndices);
    // The table counts faces and the draw call wants a first index: a range starting at face 10
    // begins at index 30.
    return m_Device.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0,
                                         static_cast<int>(range.uFaceStart * 3),
                                         static_cast<int>(range.uFaceCount));
}

} // namespace plat
