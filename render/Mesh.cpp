#include "render/Mesh.h"

#include <algorithm>

#include "physics/CollisionMgr.h"
#include "physics/IntersectSegment.h"
#include "platform/os/Path.h"

void EMesh::Create(const char *szFileName) {
    if (!plat::ResolvePath(szFileName)) {
        return;
    }
    // TODO: load the geometry with its bounds and build the subset table.
    m_sFileName = szFileName;
    m_bCreated = true;
}

void EMesh::Release() {
    // TODO: leave the user lists of the textures.
    m_bCreated = false;
}

void EMesh::UpdateTransform() {
    // TODO: add the action's rotation and compute the world matrix and the world box.
    m_hObject->m_pParams->m_vScale = m_vScale;
    m_hObject->m_Orientation = m_Orientation;

    g_IntersectSegment.Update(m_hObject);
    g_CollisionMgr.UpdateObject(m_hObject);
}

void EMesh::SetOrientation(const EOrientation *pOrientation) {
    m_Orientation = *pOrientation;
    UpdateTransform();
}

void EMesh::SetScale(const DV *pvScale) {
    m_vScale = *pvScale;
    m_hObject->m_fRange = GetRange();
    UpdateTransform();
}

float EMesh::GetRange() const {
    return m_fRadius * std::max({m_vScale.x, m_vScale.y, m_vScale.z});
}

void EMesh::SetRigidBodyParams(const strRigidBodyParams *pParams) {
    if (pParams) {
        m_RigidBodyParams = *pParams;
    }
}

void EMesh::GetRigidBodyParams(strRigidBodyParams *pParams) const {
    if (pParams) {
        *pParams = m_RigidBodyParams;
    }
}

void EMesh::SetPathGenerationParams(const strPathGenerationParams *pParams) {
    if (pParams) {
        m_PathGenerationParams = *pParams;
    }
}

void EMesh::GetPathGenerationParams(strPathGenerationParams *pParams) const {
    if (pParams) {
        *pParams = m_PathGenerationParams;
    }
}
