#include "characters/SkinMesh.h"

#include "platform/os/Path.h"

void ESkinMesh::Create(const char *szFileName) {
    if (m_bCreated || !plat::ResolvePath(szFileName)) {
        return;
    }
    // TODO: load the shared model and build the nodes, sockets and hit shapes.
    m_sFileName = szFileName;
    m_bCreated = true;
}

void ESkinMesh::Release() {
    // TODO: free the nodes and let go of the shared model.
    m_bCreated = false;
}

void ESkinMesh::SetPosition(const DV *pvPos) {
    m_vPosition = *pvPos;
    UpdateWorldMatrix();
}

void ESkinMesh::SetOrientation(const EOrientation *pOrientation) {
    m_Orientation = *pOrientation;
    UpdateWorldMatrix();
}

void ESkinMesh::SetScale(const DV *pvScale) {
    m_vScale = *pvScale;
    UpdateWorldMatrix();
}

void ESkinMesh::SetAnimation(const char *, bool, float) {
    // TODO: start the animation on the channel.
}

bool ESkinMesh::IsAnimationFinished() const {
    // TODO: ask the animation channel.
    return true;
}

void ESkinMesh::UpdateMatrices() {
    // TODO: compute the node matrices, the bone palettes and the bounds.
}

bool ESkinMesh::GetSocket(const char *, DV *, EOrientation *) const {
    // TODO: search the model's sockets.
    return false;
}

void ESkinMesh::UpdateWorldMatrix() {
    // TODO: compute the world matrix, the bounds and the radius.
}
