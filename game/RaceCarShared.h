// game/RaceCarShared.h: small helpers that the files of CRaceCarMgr share
#pragma once

#include "shell/DV.h"
#include "shell/Orientation.h"

struct strTrack;

constexpr float RACE_CAR_PROBE_COARSE = 5000.0f;

// The road straight below vFrom, down to fDepth: the hit point and its normal; false, leaving
// both alone, when no road lies there.
bool DropToRoad(const DV &vFrom, float fDepth, DV *pvPoint, DV *pvNormal);

// Only x and z, made unit length; zero stays zero.
DV FlatUnit(const DV &v);
// v made unit length; zero stays zero.
DV UnitOrZero(const DV &v);

// A tractor standing along the direction: the models' nose is their local -X axis, so the frame of
// the direction is turned by pi/2 about the vertical.
EOrientation TractorFacing(const DV &vDirection);

// Random value in [0, fLimit).
float R(float fLimit);

// The row being raced; a blank row when none is chosen, so that every flag reads false.
const strTrack &CurrentTrack();
int CurrentDifficulty(); // 0..2
// The path the player was placed on; empty while the player has no tractor, which keeps the
// cars from being set up: without the player's tractor nothing steps the physics.
const char *PlayerPath();
