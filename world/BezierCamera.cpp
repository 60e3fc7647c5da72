#include "world/BezierCamera.h"

EBezierCamera g_BezierCamera;

void EBezierCamera::Start(const char *) {
    // TODO: create the two markers.
}
