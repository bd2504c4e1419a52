// Which run-time libraries LoadLibraryA finds. Only "msimg32.dll" (with
// "GradientFill") is known; tests make it unavailable to exercise the
// code paths that run without it.
#pragma once

namespace win {

// Names compare without case and with or without ".dll". Unknown names are
// ignored. Handles already loaded stay valid.
void SetLibraryAvailable(const char* name, bool available);

}  // namespace win
