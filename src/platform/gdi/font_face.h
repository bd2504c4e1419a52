// Fonts as the text calls use them: a LOGFONT resolved to a real font file
// (fontconfig), sized and rasterised with FreeType, with GDI's metrics and
// GDI's choice between antialiased and bilevel glyphs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace win::gdi {

// Coverage levels of a rasterised glyph: 0 (none) to kGlyphLevels (solid).
constexpr int kGlyphLevels = 16;

// One character of one sized font. The bitmap's top-left pixel lies at
// (pen.x + left, pen.y - top) in device space (y down), for the pen position
// on the baseline.
struct Glyph {
    int advance = 0;  // pen advance along the unturned baseline, pixels
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;  // width * height, rows from the top
};

// Lines drawn by underline and strike-out, from the font's tables: position
// above the baseline (negative below) and thickness, pixels.
struct FontLines {
    int underlinePosition = 0;
    int underlineSize = 1;
    int strikeoutPosition = 0;
    int strikeoutSize = 1;
};

// A face at one pixel size and one turning angle.
class SizedFont {
  public:
    virtual ~SizedFont() = default;
    // Metrics as GetTextMetricsA reports them (tmUnderlined and tmStruckOut 0).
    virtual const TEXTMETRICA& Metrics() const = 0;
    virtual const FontLines& Lines() const = 0;
    virtual const std::string& FamilyName() const = 0;
    virtual int Escapement() const = 0;  // tenths of a degree, counter-clockwise
    virtual bool Antialiased() const = 0;
    // The glyph of a Windows-1252 character; rasterised once, then cached.
    // The reference is valid until the next call (of any sized font: the
    // glyph cache is shared).
    virtual const Glyph& GlyphFor(unsigned char c) = 0;
    // Its advance alone (the glyph's advance, without rasterising it).
    virtual int Advance(unsigned char c) = 0;
};

// The sized font for a LOGFONT whose lfHeight is already in device pixels
// (negative: em height; positive: cell height; 0: the default cell height).
// Null only when no font file can be found at all.
std::shared_ptr<SizedFont> RealizeFont(const LOGFONTA& lf);

// Glyph bitmaps all sized fonts together keep: at most this many bytes
// (grey levels and bookkeeping) and this many glyphs, the least recently
// drawn going first; advances are kept apart and always. A glyph at the
// largest size is up to a megabyte: the bytes hold every glyph a full-HD
// surface can show at once, at any size, several times over, so a repaint
// rasterises nothing again.
constexpr std::size_t kGlyphCacheBytes = std::size_t{32} << 20;
constexpr std::size_t kGlyphCacheGlyphs = 8192;

// What the glyph cache shared by all sized fonts holds, and how many glyphs
// have been rasterised since the process started (for tests and benchmarks).
struct GlyphCacheUse {
    std::size_t glyphs = 0;
    std::size_t bytes = 0;
    std::uint64_t rasterised = 0;
};
GlyphCacheUse CurrentGlyphCacheUse();

// The family a face name (and pitch and family bits) resolves to, for tests
// and GetTextFaceA: "Times New Roman" gives "Liberation Serif".
std::string ResolvedFamily(const LOGFONTA& lf);

}  // namespace win::gdi
