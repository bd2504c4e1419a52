// Executes gdiscript files (a text list of GDI drawing calls, one a line) on
// the GDI layer and writes the resulting surface as a binary PPM. The reading
// rules are those of the reference renderer, so that both renderers draw the
// same calls from the same file.
#pragma once

#include <string>

namespace gdiscript {

// Longest line read; a longer one is refused rather than split, since the
// reference renderer reads lines into a buffer of this size and would cut a
// longer line (even a number) in two.
constexpr std::size_t kMaxLineLength = 65535;
// Largest `polygon` point count and `pixels`/`size` side.
constexpr int kMaxPoints = 4096;
constexpr int kMaxSide = 16384;

struct RunResult {
    int status = 0;       // 0 written; 2 unreadable line; 3 unreadable input or unwritable output
    std::string message;  // "FILE:LINE: what is wrong" when status is 2
};

// Runs the calls of `inPath` and writes the surface to `outPath`. Nothing is
// written unless every line was read and executed.
RunResult RunScriptFile(const std::string& inPath, const std::string& outPath);
// The same for a script already read; `name` stands for its file in messages.
RunResult RunScriptText(const std::string& name, std::string text, const std::string& outPath);

}  // namespace gdiscript
