// physics/IntersectSegment.h: tests line segments against meshes and skinned meshes
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class EIntersectSegment : plat::NoCopy {
public:
    void Add(HOBJECT hObject);
    void Remove(HOBJECT hObject); // accepts one that was never added
    void Update(HOBJECT hObject); // after it moved or its flags changed
};

extern EIntersectSegment g_IntersectSegment;
