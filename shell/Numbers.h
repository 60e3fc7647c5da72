// shell/Numbers.h: small routines on numbers and packed colours
#pragma once

#include <cstdint>

#include "shell/DV.h"

// Stops on the target instead of passing it.
void MoveTowards(float *pfValue, float fTarget, float fStep);

// Both clamp t to 0..1. LerpColor blends each of the four bytes and truncates it.
float LerpClamped(float a, float b, float t);
uint32_t LerpColor(uint32_t uFrom, uint32_t uTo, float t);

// 0x00RRGGBB from components in 0..1 (bUnit) or 0..255; others are clamped to that range.
uint32_t VectorToColor(const DV *pvColor, bool bUnit);

// From 0 up to, but never, fLimit.
float RandomFloat(float fLimit);
