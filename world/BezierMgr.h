// world/BezierMgr.h: bezier paths and the objects that move along them
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

struct strBezierNode;

class EBezierMgr : plat::NoCopy {
public:
    bool LoadFile(const char *szFileName); // false when it cannot be opened
    void Clear();

    strBezierNode *FindNode(const char *szName) const;
    void OnEnterNode(HOBJECT hObject, strBezierNode *pNode);
};

extern EBezierMgr g_BezierMgr;
