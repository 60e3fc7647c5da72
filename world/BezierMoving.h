// world/BezierMoving.h: the settings of an object's movement along a bezier path
#pragma once

// The fields have the names of the world-file keys that fill them; the members of a group stand in
// the order of the key's words.
struct strBezierMoving {
    char bezier_moving_____start_node_name[130] = "";
    struct {
        int iLapLimit = 0; // 0 is no limit
        bool bOn = false;
        double dFirstStartPause = 0.0; // seconds at the start node before the first lap
        double dLaterStartPause = 0.0; // and before every later one
        bool bStartAtWorldStart = true;
        bool bWord6 = false;
        bool bPassBlockersAtStart = true;
    } bezier_moving_____params0;
    struct {
        bool bKeepInitialOrientation = false;
        bool bPlaceOnPathAtWorldStart = true;
    } bezier_moving_____params1;
};
