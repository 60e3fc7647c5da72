#include "render/PostProcess.h"

EPostProcess g_PostProcess;

void EPostProcess::Create() {
    // TODO: create the render targets and find the effect's handles.
}

void EPostProcess::ReleaseTargets() {
    // TODO: release the render targets.
}

void EPostProcess::Destroy() {
    // TODO: release the vertex declaration.
}

void EPostProcess::OnLostDevice() {
    ReleaseTargets();
}

void EPostProcess::OnResetDevice() {
    // TODO: create the render targets again.
}

void EPostProcess::BindClearTargets() {
    // TODO: bind the ambient-occlusion targets.
}

void EPostProcess::UnbindClearTargets() {
    // TODO: unbind the ambient-occlusion targets.
}

void EPostProcess::BeginSceneCapture() {
    // TODO: route the scene into the main target.
}

void EPostProcess::EndSceneCapture() {
    // TODO: restore the saved render target.
}

void EPostProcess::Render() {
    // TODO: run the passes.
}

void EPostProcess::StopMotionBlur() {
    // TODO: clear the motion-blur switch once the targets exist.
}
