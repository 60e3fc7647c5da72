// world/ObjectHandle.h: the handle of an engine object, for headers that only pass it on
#pragma once

struct strObject;

// Points at the object's slot in the engine's table; null is no object. Once the object is
// deleted the slot reads as unused, until a new object takes it.
using HOBJECT = strObject *;
