#include "shell/ViewLines.h"

EViewLines g_ViewLines;

void EViewLines::Create() {
    // TODO: create the vertex buffer.
}

void EViewLines::Release() {
    // TODO: release the vertex buffer.
}
