// fuzz/support/FuzzFiles.h: the start directory and the files that a target's readers read
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfx {
class Device;
}

// Once per process, behind a static flag: an empty temporary start directory of its own, removed
// at exit, and the console ready. Returns true.
bool StartFuzzing();

// The logs that the last input left, so that they do not grow from input to input.
void RemoveLogs();

// Writes the input to a data path, creating its folders, after RemoveLogs.
void WriteInput(const char *szPath, const uint8_t *pData, size_t uSize);

// The input as a text: cut at its first NUL, as a C string would be.
std::string InputText(const uint8_t *pData, size_t uSize);

// Puts the console, the text keys, the settings and the managers back as they were at start,
// so that one input cannot fill a table for the next, nor change what the next one does. It
// costs most of a run of a small reader: a target whose reader keeps nothing does without.
void ResetAfterInput();

// A device without a driver, 64 x 48, made at the first call and kept for the process.
gfx::Device *OpenNullDevice();
