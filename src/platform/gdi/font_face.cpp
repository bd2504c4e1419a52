/*
 * Turns a LOGFONT into a FreeType font at one em size and angle and rasterises its glyphs on
 * demand. RealizeFont tries its list of recent answers, then RealizeFontUncached finds a file
 * through fontconfig, opens the face, derives the em size and looks for an equal sized font before
 * building one. Sized fonts of one file share a single FT_Face, so each activates its own FT_Size
 * before loading glyphs. Their bitmaps count against one shared GlyphCache, which may take a glyph
 * back from any font. None of these caches takes a lock, so all calls must come from one thread.
 */
#include "platform/gdi/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRIGONOMETRY_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <tuple>

#include "platform/gdi/text_charset.h"

namespace win::gdi {
namespace {

// Largest em size rasterised; taller requests are drawn at this size.
constexpr int kMaxPixelSize = 1000;
// Sized fonts kept after their last use.
constexpr std::size_t kSizedFontCacheSize = 64;
// The cell height of a font asked for with lfHeight 0.
constexpr int kDefaultCellHeight = 16;

constexpr FT_UShort kGaspDoGray = 0x0002;

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 0x7F would give where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// strnlen stops at LF_FACESIZE, so a name that fills the whole array without a terminator is still
// read within bounds.
std::string FaceNameOf(const LOGFONTA& lf) {
    return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

// Only two weights are told apart: 500 selects the regular face, 600 the bold one.
bool WantsBold(const LOGFONTA& lf) {
    return lf.lfWeight > 550;
}

enum class Generic { Serif, Sans, Mono };

// The low two bits hold the pitch and the high four the family. Fixed pitch is tested first, so a
// fixed-pitch FF_ROMAN request is Mono; script, decorative and unspecified families fall through
// to Sans.
Generic GenericOf(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) {
        return Generic::Mono;
    }
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return Generic::Serif;
    return Generic::Sans;
}

const char* LiberationFamily(Generic g) {
    switch (g) {
        case Generic::Serif:
            return "Liberation Serif";
        case Generic::Mono:
            return "Liberation Mono";
        case Generic::Sans:
            break;
    }
    return "Liberation Sans";
}

const char* FontconfigGeneric(Generic g) {
    switch (g) {
        case Generic::Serif:
            return "serif";
        case Generic::Mono:
            return "monospace";
        case Generic::Sans:
            break;
    }
    return "sans-serif";
}

// The system's standard faces and the metric-compatible faces that stand in
// for them.
const char* StandInFamily(const std::string& lowerName) {
    static const std::map<std::string, const char*> kStandIns = {
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    const auto it = kStandIns.find(lowerName);
    return it == kStandIns.end() ? nullptr : it->second;
}

// One face within a font file: index picks the face in a collection, and family is the first
// family name fontconfig lists for the match, not the name asked for.
struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
};

// Fontconfig's match for a family in a style. `exact` asks that the match
// really is of that family (not a fallback).
std::optional<FaceFile> MatchFamily(const char* family, bool bold, bool italic, bool exact) {
    FcPattern* pat = FcPatternCreate();
    if (!pat) return std::nullopt;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Fontconfig needs both substitutions before matching: the first applies the user's
    // configuration rules, the second fills in the properties still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return std::nullopt;
    std::optional<FaceFile> out;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
        // FcFontMatch answers with the nearest font even when the family is not installed, so an
        // exact request compares the wanted name, ignoring case, with every family name of the
        // match; a font can list several.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        bool familyMatches = !exact;
        const std::string wanted = Lower(family);
        FcChar8* f = nullptr;
        for (int i = 0;
             !familyMatches && FcPatternGetString(match, FC_FAMILY, i, &f) == FcResultMatch; ++i) {
            familyMatches = Lower(reinterpret_cast<const char*>(f)) == wanted;
        }
        if (familyMatches) {
            // The strings belong to the match pattern, so they are copied into the FaceFile before
            // the pattern is destroyed.
            out = FaceFile{reinterpret_cast<const char*>(file), index,
                           reinterpret_cast<const char*>(matchedFamily)};
        }
    }
    FcPatternDestroy(match);
    return out;
}

// The font file for a LOGFONT: a stand-in for the standard faces, the face
// itself when it is installed, otherwise a face of the same kind (serif,
// sans or fixed) chosen by the pitch-and-family bits.
std::optional<FaceFile> ResolveFace(const LOGFONTA& lf) {
    // Failed lookups are stored too, as nullopt, so a name that resolves to nothing is not
    // searched for again while its entry lasts. The key holds all that the choice depends on;
    // height and angle play no part in it.
    static std::map<std::tuple<std::string, bool, bool, int>, std::optional<FaceFile>> cache;
    const std::string lowerName = Lower(FaceNameOf(lf));
    const bool bold = WantsBold(lf);
    const bool italic = lf.lfItalic != 0;
    const Generic generic = GenericOf(lf.lfPitchAndFamily);
    const auto key = std::make_tuple(lowerName, bold, italic, static_cast<int>(generic));
    if (const auto it = cache.find(key); it != cache.end()) return it->second;

    std::optional<FaceFile> face;
    if (const char* standIn = StandInFamily(lowerName)) {
        face = MatchFamily(standIn, bold, italic, true);
    } else if (!lowerName.empty()) {
        face = MatchFamily(FaceNameOf(lf).c_str(), bold, italic, true);
    }
    // Each step runs only when the one before found nothing: the Liberation face of the same kind,
    // then whatever fontconfig offers for the generic name. Only that last step accepts a fallback
    // family.
    if (!face) face = MatchFamily(LiberationFamily(generic), bold, italic, true);
    if (!face) face = MatchFamily(FontconfigGeneric(generic), bold, italic, false);
    // The whole map is emptied once it holds 257 entries. Results are returned by value, so
    // clearing it invalidates nothing a caller holds.
    if (cache.size() > 256) cache.clear();
    cache.emplace(key, face);
    return face;
}

// FreeType and the open faces, one per file, for the life of the process.
class FontLibrary {
  public:
    static FontLibrary& Get() {
        static FontLibrary library;
        return library;
    }
    // Returns the shared face, or null when the file can't be opened or has no scalable outlines.
    // The null is remembered as well, so a bad file is tried once. Faces are never removed before
    // the destructor, so sized fonts can hold the plain pointer.
    FT_Face Face(const FaceFile& file) {
        const auto key = std::make_pair(file.path, file.index);
        if (const auto it = faces_.find(key); it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (!library_ || FT_New_Face(library_, file.path.c_str(), file.index, &face) != 0) {
            face = nullptr;
        }
        if (face && !FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            face = nullptr;
        }
        faces_.emplace(key, face);
        return face;
    }

  private:
    FontLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FontLibrary() {
        // Dropping the last reference to a sized font calls FT_Done_Size, which needs its face
        // still open; the faces in turn must be closed before the library.
        sized.clear();
        for (auto& [key, face] : faces_) {
            if (face) FT_Done_Face(face);
        }
        if (library_) FT_Done_FreeType(library_);
    }
    FT_Library library_ = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces_;

  public:
    // Sized fonts, most recently used first; released before the faces.
    using SizedKey = std::tuple<std::string, int, int, int, bool>;
    // The key is made of file path, face index, em size, escapement and whether grey is allowed.
    // Bold and italic need no place of their own, since they have already decided the file.
    struct SizedEntry {
        SizedKey key;
        std::shared_ptr<SizedFont> font;
    };
    std::list<SizedEntry> sized;
};

int RoundedPixels(FT_Long fontUnits, FT_Fixed scale) {
    return static_cast<int>((FT_MulFix(fontUnits, scale) + 32) >> 6);
}

// The em size for a LOGFONT height: a negative height is the em size, a
// positive one the cell height (ascent plus descent), scaled down by one
// pixel when rounding would make the cell taller than asked.
int PixelSizeFor(FT_Face face, LONG lfHeight) {
    // Held in 64 bits so that negating the lowest 32-bit height and the products below cannot
    // overflow.
    std::int64_t height = lfHeight == 0 ? kDefaultCellHeight : lfHeight;
    int ppem = 0;
    if (height > 0) {
        const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        std::int64_t units = os2 ? os2->usWinAscent + os2->usWinDescent : 0;
        if (units == 0) units = face->ascender - face->descender;
        if (units <= 0) units = face->units_per_EM;
        height = std::min<std::int64_t>(height, std::int64_t{kMaxPixelSize} * 4);
        const std::int64_t upem = face->units_per_EM;
        // Rounds height * upem / units to nearest, then checks the cell that size gives. With upem
        // 1000, units 1500 and height 10, p is 21500 / 3000 = 7, whose cell is 22000 / 2000 = 11
        // pixels, one too many, so p drops to 6.
        std::int64_t p = (upem * height * 2 + units) / (units * 2);
        if (p > 1 && (units * p * 2 + upem) / (upem * 2) > height) --p;
        ppem = static_cast<int>(std::min<std::int64_t>(p, kMaxPixelSize));
    } else {
        ppem = static_cast<int>(std::min<std::int64_t>(-height, kMaxPixelSize));
    }
    return std::max(ppem, 1);
}

// Whether the font's own table asks for grey levels at this size (a font
// without the table always gets them).
bool GaspAllowsGray(FT_Face face, int ppem) {
    // Called without a buffer, FreeType only reports the table's length; the second call reads it.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_gasp, 0, nullptr, &length) != 0 || length < 4) return true;
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_gasp, 0, table.data(), &length) != 0) return true;
    // Reads a big-endian 16-bit value, or 0 when it would run past the table's end.
    auto word = [&](std::size_t at) -> unsigned {
        return at + 1 < table.size() ? (table[at] << 8) | table[at + 1] : 0;
    };
    const unsigned records = word(2);
    unsigned flags = 0;
    // Each four-byte record holds the largest size it covers and its flags, in rising order of
    // size, so the first record that reaches ppem decides. With records (8, 2), (16, 1), (65535,
    // 3) and ppem 12, the second is chosen and its flags lack the grey bit, giving false. If no
    // record reaches ppem, the last one read decides.
    for (unsigned i = 0; i < records && 4 + 4 * i + 3 < table.size(); ++i) {
        flags = word(4 + 4 * i + 2);
        if (static_cast<unsigned>(ppem) <= word(4 + 4 * i)) break;
    }
    return (flags & kGaspDoGray) != 0;
}

class SizedFontImpl;

// The glyphs all sized fonts hold, in the order of their last use; adding
// one past either bound drops the least recently used ones (of any font).
// Only the text calls use it, on the one thread that draws, as every other
// cache of this layer.
class GlyphCache {
  public:
    // The font pointer is not owned; it stays good because a font's destructor removes its
    // entries. The byte count is kept here so that exactly what was added is later subtracted.
    struct Entry {
        SizedFontImpl* font;
        unsigned char c;
        std::size_t bytes;
    };
    using Position = std::list<Entry>::iterator;

    // Never destroyed: a font that outlives the other statics at exit still
    // finds it when it lets its glyphs go.
    static GlyphCache& Get() {
        static GlyphCache* cache = new GlyphCache;
        return *cache;
    }
    // Entered as the most recent; drops others (never this one) to stay
    // within the bounds.
    Position Add(SizedFontImpl* font, unsigned char c, std::size_t bytes);
    // splice relinks the node without copying it, so the Position a font stored remains valid
    // after every move.
    void Touch(Position p) { lru_.splice(lru_.begin(), lru_, p); }
    // Forgets the entry without calling Drop, for a font that is letting go of its own glyphs.
    void Remove(Position p) {
        bytes_ -= p->bytes;
        lru_.erase(p);
    }
    GlyphCacheUse Use() const { return {lru_.size(), bytes_, rasterised_}; }
    void CountRasterised() { ++rasterised_; }

  private:
    GlyphCache() = default;
    std::list<Entry> lru_;
    std::size_t bytes_ = 0;
    std::uint64_t rasterised_ = 0;
};

// A face at one size, angle and smoothing. Glyph bitmaps can come and go with the GlyphCache,
// while metrics and known advances stay for the object's life.
class SizedFontImpl final : public SizedFont {
  public:
    SizedFontImpl(FT_Face face, std::string family, int ppem, int escapement, bool antialiased)
        : face_(face),
          family_(std::move(family)),
          escapement_(escapement),
          antialiased_(antialiased) {
        // The face is shared, so this font makes its own FT_Size and activates it first;
        // FT_Set_Pixel_Sizes acts on the active size and would otherwise resize another font.
        if (FT_New_Size(face_, &size_) != 0) size_ = nullptr;
        Activate();
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem));
        if (escapement_ != 0) {
            // The turning matrix, from the angle in 16.16 degrees.
            FT_Vector unit;
            // Escapement counts tenths of a degree: 900 gives 90.0 * 65536 = 5898240, whose unit
            // vector (cos, sin) is (0, 1). The matrix then carries (1, 0) to (0, 1), a quarter
            // turn counter-clockwise with y pointing up.
            FT_Vector_Unit(&unit, static_cast<FT_Angle>(escapement_ / 10.0 * 65536.0));
            matrix_.xx = unit.x;
            matrix_.xy = -unit.y;
            matrix_.yx = unit.y;
            matrix_.yy = unit.x;
        }
        // Must follow the size setting, because it reads the scales of the face's active size.
        ComputeMetrics();
    }
    ~SizedFontImpl() override {
        GlyphCache& cache = GlyphCache::Get();
        for (int c = 0; c < 256; ++c)
            if (glyphs_[c]) cache.Remove(where_[c]);
        if (size_) FT_Done_Size(size_);
    }
    SizedFontImpl(const SizedFontImpl&) = delete;
    SizedFontImpl& operator=(const SizedFontImpl&) = delete;

    const TEXTMETRICA& Metrics() const override { return metrics_; }
    const FontLines& Lines() const override { return lines_; }
    const std::string& FamilyName() const override { return family_; }
    int Escapement() const override { return escapement_; }
    bool Antialiased() const override { return antialiased_; }

    // Rasterises on first use or after the cache dropped the glyph. The reference holds only until
    // a later GlyphFor, on this font or another, pushes the glyph out, so a caller must not keep
    // it across such calls.
    const Glyph& GlyphFor(unsigned char c) override {
        GlyphCache& cache = GlyphCache::Get();
        std::optional<Glyph>& slot = glyphs_[c];
        if (slot) {
            cache.Touch(where_[c]);
            return *slot;
        }
        slot = Rasterize(c);
        cache.CountRasterised();
        // Noted apart from the glyph, so measuring text still works without rasterising once the
        // bitmap is dropped.
        advances_[c] = slot->advance;
        // The bitmap and what holding it costs besides.
        where_[c] = cache.Add(this, c, slot->levels.size() + sizeof(Glyph));
        return *slot;
    }
    // The cache lets the glyph go (it has already forgotten it).
    void Drop(unsigned char c) { glyphs_[c].reset(); }

    // Measures without drawing and so takes no room in the glyph cache. It loads with the same
    // flags and rounding as Rasterize, so both give the same width. Fractions round up: 449 in
    // 26.6 becomes 512 >> 6 = 8 pixels. A glyph that fails to load counts as 0.
    int Advance(unsigned char c) override {
        if (advances_[c] < 0) {
            Activate();
            const FT_UInt index = FT_Get_Char_Index(face_, UnicodeFromCp1252(c));
            advances_[c] = FT_Load_Glyph(face_, index, LoadFlags()) == 0
                               ? static_cast<int>((face_->glyph->metrics.horiAdvance + 63) >> 6)
                               : 0;
        }
        return advances_[c];
    }

  private:
    void Activate() {
        if (size_) FT_Activate_Size(size_);
    }

    // Hinted for the kind of glyph drawn: bilevel glyphs get the full
    // hinting of bilevel rendering, and with it their own advances.
    FT_Int32 LoadFlags() const {
        FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH |
                         (antialiased_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        // Only outlines can go through the turning matrix, so embedded bitmaps are passed over for
        // turned text.
        if (escapement_ != 0) flags |= FT_LOAD_NO_BITMAP;
        return flags;
    }

    // A value of -1 marks an advance not yet measured; 0 can't serve, being a valid width.
    static std::array<int, 256> MakeUnknownAdvances() {
        std::array<int, 256> a;
        a.fill(-1);
        return a;
    }

    void ComputeMetrics() {
        const FT_Fixed yScale = face_->size->metrics.y_scale;
        const FT_Fixed xScale = face_->size->metrics.x_scale;
        const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const TT_HoriHeader* hhea =
            static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
        const TT_Postscript* post =
            static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face_, FT_SFNT_POST));
        FT_Long ascent = os2 ? os2->usWinAscent : 0;
        FT_Long descent = os2 ? os2->usWinDescent : 0;
        // Without usable OS/2 values the face's own ascender and descender serve. FreeType's
        // descender is negative below the baseline, hence the sign change.
        if (ascent + descent == 0) {
            ascent = face_->ascender;
            descent = -face_->descender;
        }
        TEXTMETRICA& tm = metrics_;
        tm = TEXTMETRICA{};
        tm.tmAscent = RoundedPixels(ascent, yScale);
        tm.tmDescent = RoundedPixels(descent, yScale);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmInternalLeading = RoundedPixels(ascent + descent - face_->units_per_EM, yScale);
        if (hhea) {
            // Takes from the line gap whatever the Windows cell already adds over the hhea height,
            // so the total line spacing is kept. With gap 300, a cell of 2288 and an hhea height
            // of 2188, 300 - 100 = 200 remains, and 2288 + 200 equals 2188 + 300. A negative
            // result becomes 0.
            const FT_Long gap =
                hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
            tm.tmExternalLeading = std::max(0, RoundedPixels(gap, yScale));
        }
        const FT_Long average =
            os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : face_->units_per_EM / 2;
        tm.tmAveCharWidth = RoundedPixels(average, xScale);
        tm.tmMaxCharWidth = RoundedPixels(face_->bbox.xMax - face_->bbox.xMin, xScale);
        const bool boldFace = (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        const LONG weightClass = os2 ? os2->usWeightClass : 0;
        // Keeps the reported weight in step with the face's bold flag: a bold face whose class is
        // 500 or less reports FW_BOLD, and a face without the flag whose class is 600 reports
        // FW_NORMAL.
        if (boldFace) {
            tm.tmWeight = weightClass > FW_MEDIUM ? weightClass : FW_BOLD;
        } else {
            tm.tmWeight = weightClass > 0 && weightClass <= FW_MEDIUM ? weightClass : FW_NORMAL;
        }
        tm.tmDigitizedAspectX = 96;
        tm.tmDigitizedAspectY = 96;
        tm.tmFirstChar = 0x1E;
        tm.tmLastChar = 0xFF;
        tm.tmDefaultChar = 0x1F;
        tm.tmBreakChar = 0x20;
        tm.tmItalic = (face_->style_flags & FT_STYLE_FLAG_ITALIC) ? 255 : 0;
        constexpr BYTE kVariablePitch = 0x01, kVector = 0x02, kTrueType = 0x04;
        const bool fixed = FT_IS_FIXED_WIDTH(face_);
        const std::string lower = Lower(family_);
        // Judged from the pitch and the name alone: a variable-pitch family is FF_ROMAN only if
        // its name has "serif" without "sans", so "Liberation Serif" is roman and any other
        // variable-pitch name is swiss.
        const BYTE family =
            fixed ? FF_MODERN
            : lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos
                ? FF_ROMAN
                : FF_SWISS;
        // The lowest bit has the reverse of its expected sense in TEXTMETRIC: set means variable
        // pitch, so it is left out for fixed fonts.
        tm.tmPitchAndFamily =
            static_cast<BYTE>(family | kVector | kTrueType | (fixed ? 0 : kVariablePitch));
        tm.tmCharSet = ANSI_CHARSET;

        if (post) {
            lines_.underlinePosition = RoundedPixels(post->underlinePosition, yScale);
            lines_.underlineSize = RoundedPixels(post->underlineThickness, yScale);
        } else {
            lines_.underlinePosition = 0;
            lines_.underlineSize = tm.tmAscent / 20 + 1;
        }
        if (os2) {
            lines_.strikeoutPosition = RoundedPixels(os2->yStrikeoutPosition, yScale);
            lines_.strikeoutSize = RoundedPixels(os2->yStrikeoutSize, yScale);
        } else {
            lines_.strikeoutPosition = tm.tmAscent / 2;
            lines_.strikeoutSize = lines_.underlineSize;
        }
        // Thin lines can round to nothing at small sizes: 150 of 2048 units at 6 pixels is 0.44
        // pixel, which becomes 0. At least one pixel keeps the line visible.
        lines_.underlineSize = std::max(lines_.underlineSize, 1);
        lines_.strikeoutSize = std::max(lines_.strikeoutSize, 1);
    }

    // Draws one character into a bitmap just large enough for it. Left and top place that bitmap
    // relative to the baseline origin, while the advance is the upright one even for turned text.
    Glyph Rasterize(unsigned char c) {
        Glyph g;
        Activate();
        const FT_UInt index = FT_Get_Char_Index(face_, UnicodeFromCp1252(c));
        const bool turned = escapement_ != 0;
        if (FT_Load_Glyph(face_, index, LoadFlags()) != 0) return g;
        FT_GlyphSlot slot = face_->glyph;
        FT_Glyph_Metrics m = slot->metrics;
        g.advance = static_cast<int>((m.horiAdvance + 63) >> 6);
        // A glyph is kept within the text cell: what reaches above the ascent
        // or below the descent (accents on capitals, at small sizes) is cut.
        const FT_Pos top = std::min<FT_Pos>(m.horiBearingY, FT_Pos{metrics_.tmAscent} * 64);
        // The lower edge is held to the descent in the same way, then the height is recomputed
        // from both edges. With an ascent of 13 pixels (832), a glyph reaching from 0 to 870 is
        // cut to a height of 832, or 13 rows.
        const FT_Pos bottom =
            std::max<FT_Pos>(m.horiBearingY - m.height, -FT_Pos{metrics_.tmDescent} * 64);
        m.horiBearingY = top;
        m.height = top - bottom;

        // The bitmap box: the metrics box (turned, when the text is turned)
        // widened to whole pixels.
        FT_Pos xMin, xMax, yMin, yMax;
        if (!turned) {
            // And with -64 rounds down to a whole pixel, for negative values too; adding 63 first
            // rounds up. A bearing of -10 and width of 500 give xMin -64 and xMax 512, so the
            // bitmap is 9 pixels wide with left at -1.
            xMin = m.horiBearingX & -64;
            xMax = (m.horiBearingX + m.width + 63) & -64;
            yMax = (m.horiBearingY + 63) & -64;
            yMin = (m.horiBearingY - m.height) & -64;
        } else {
            xMin = yMin = 0;
            xMax = yMax = 0;
            // Turns the four corners of the metrics box and takes their extremes; the first corner
            // starts the range so that the origin isn't drawn into it.
            for (int xc = 0; xc < 2; ++xc) {
                for (int yc = 0; yc < 2; ++yc) {
                    FT_Vector v{m.horiBearingX + xc * m.width, m.horiBearingY - yc * m.height};
                    FT_Vector_Transform(&v, &matrix_);
                    if (xc == 0 && yc == 0) {
                        xMin = xMax = v.x;
                        yMin = yMax = v.y;
                    } else {
                        xMin = std::min(xMin, v.x);
                        xMax = std::max(xMax, v.x);
                        yMin = std::min(yMin, v.y);
                        yMax = std::max(yMax, v.y);
                    }
                }
            }
            xMin &= -64;
            xMax = (xMax + 63) & -64;
            yMin &= -64;
            yMax = (yMax + 63) & -64;
        }
        const int width = static_cast<int>((xMax - xMin) >> 6);
        const int height = static_cast<int>((yMax - yMin) >> 6);
        g.left = static_cast<int>(xMin >> 6);
        g.top = static_cast<int>(yMax >> 6);
        // A blank such as a space has no area and leaves here with its advance set and no levels.
        if (width <= 0 || height <= 0 || slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;

        FT_Bitmap bitmap;
        FT_Bitmap_Init(&bitmap);
        bitmap.width = static_cast<unsigned>(width);
        bitmap.rows = static_cast<unsigned>(height);
        if (antialiased_) {
            bitmap.pitch = (width + 3) / 4 * 4;
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            bitmap.num_grays = 256;
        } else {
            // Rows are padded to 32 bits: a width of 33 takes 8 bytes. In both modes the pitch is
            // positive, which makes FreeType store the top row first, the order the copy loop
            // relies on.
            bitmap.pitch = ((width + 31) >> 5) << 2;
            bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
        }
        std::vector<unsigned char> buffer(static_cast<std::size_t>(bitmap.pitch) * height, 0);
        bitmap.buffer = buffer.data();
        if (turned) FT_Outline_Transform(&slot->outline, &matrix_);
        // FreeType puts the outline's origin at the bitmap's lower left corner, so the box is
        // moved there. This comes after the turn because xMin and yMin were measured on the turned
        // box; parts outside the bitmap are clipped.
        FT_Outline_Translate(&slot->outline, -xMin, -yMin);
        if (FT_Outline_Get_Bitmap(slot->library, &slot->outline, &bitmap) != 0) return g;

        g.width = width;
        g.height = height;
        g.levels.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const unsigned char* src = buffer.data() + static_cast<std::size_t>(y) * bitmap.pitch;
            std::uint8_t* dst = g.levels.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                if (antialiased_) {
                    // 256 grey values to the 17 levels of the system's grey glyphs.
                    dst[x] = static_cast<std::uint8_t>(src[x] * (kGlyphLevels + 1) / 256);
                } else {
                    // Bilevel pixels are packed with the leftmost in the highest bit: x = 10 is
                    // tested in byte 1 with mask 0x80 >> 2 = 0x20.
                    dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? kGlyphLevels : 0;
                }
            }
        }
        return g;
    }

    // Borrowed from FontLibrary and shared with the other sizes of the same file.
    FT_Face face_;
    FT_Size size_ = nullptr;
    std::string family_;
    int escapement_;
    bool antialiased_;
    FT_Matrix matrix_{0x10000, 0, 0, 0x10000};
    TEXTMETRICA metrics_{};
    FontLines lines_;
    std::array<std::optional<Glyph>, 256> glyphs_;
    // An element is meaningful only while the same index in glyphs_ holds a glyph; the destructor
    // and GlyphFor test that first.
    std::array<GlyphCache::Position, 256> where_{};  // of each glyph held
    std::array<int, 256> advances_ = MakeUnknownAdvances();
};

GlyphCache::Position GlyphCache::Add(SizedFontImpl* font, unsigned char c, std::size_t bytes) {
    lru_.push_front({font, c, bytes});
    bytes_ += bytes;
    // The size test keeps the new entry even if it alone exceeds the byte bound, so the glyph just
    // asked for is still there when GlyphFor returns it.
    while ((bytes_ > kGlyphCacheBytes || lru_.size() > kGlyphCacheGlyphs) && lru_.size() > 1) {
        // Copied because pop_back destroys the node, and the font and character are still needed
        // to drop the glyph.
        const Entry oldest = lru_.back();
        lru_.pop_back();
        bytes_ -= oldest.bytes;
        oldest.font->Drop(oldest.c);
    }
    return lru_.begin();
}

// Brings any angle into 0 to 3599, so equal turns share one cached font: -900 becomes 2700, 4500
// becomes 900, and 3600 becomes 0, which is treated as upright.
int NormalizedEscapement(LONG e) {
    const int r = static_cast<int>(e % 3600);
    return r < 0 ? r + 3600 : r;
}

}  // namespace

GlyphCacheUse CurrentGlyphCacheUse() {
    return GlyphCache::Get().Use();
}

std::string ResolvedFamily(const LOGFONTA& lf) {
    const std::optional<FaceFile> face = ResolveFace(lf);
    return face ? face->family : std::string();
}

namespace {

std::shared_ptr<SizedFont> RealizeFontUncached(const LOGFONTA& lf) {
    const std::optional<FaceFile> file = ResolveFace(lf);
    if (!file) return nullptr;
    FontLibrary& library = FontLibrary::Get();
    FT_Face face = library.Face(*file);
    if (!face) return nullptr;
    const int ppem = PixelSizeFor(face, lf.lfHeight);
    const int escapement = NormalizedEscapement(lf.lfEscapement);
    const bool greyAllowed = lf.lfQuality != NONANTIALIASED_QUALITY;
    // Holds what was allowed rather than the final smoothing. The gasp answer depends only on the
    // face and size, already in the key, so the table is read only when a new font is built.
    const FontLibrary::SizedKey key{file->path, file->index, ppem, escapement, greyAllowed};
    auto& cache = library.sized;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->key == key) {
            cache.splice(cache.begin(), cache, it);
            return cache.front().font;
        }
    }
    // Grey levels unless the font's own table asks for bilevel glyphs at this size.
    const bool antialiased = greyAllowed && GaspAllowsGray(face, ppem);
    auto font = std::make_shared<SizedFontImpl>(face, file->family, ppem, escapement, antialiased);
    cache.push_front(FontLibrary::SizedEntry{key, font});
    // Only the cache's reference goes; a font still held by a caller lives on until that is
    // released.
    if (cache.size() > kSizedFontCacheSize) cache.pop_back();
    return font;
}

}  // namespace

std::shared_ptr<SizedFont> RealizeFont(const LOGFONTA& lf) {
    // Text calls realise the same few fonts again and again (a dial's labels
    // one per angle): the answers for the last LOGFONTs are kept, newest
    // first.
    constexpr int kRecent = 16;
    struct Recent {
        LOGFONTA lf;
        // Weak, so this list doesn't prolong a font's life beyond the sized-font cache and its
        // users.
        std::weak_ptr<SizedFont> font;
    };
    static Recent recent[kRecent];
    static int used = 0;
    for (int i = 0; i < used; ++i) {
        // Compares raw bytes, including any after the name's terminator. A difference there costs
        // only the longer lookup, which still finds the same sized font.
        if (std::memcmp(&lf, &recent[i].lf, sizeof lf) != 0) continue;
        std::shared_ptr<SizedFont> font = recent[i].font.lock();
        // The font is gone, or there was none, so it is realised afresh. The dead entry stays
        // behind the new one, which is met first in later searches.
        if (!font) break;
        // Moves entry i to the front and shifts the newer ones back by one, keeping the order by
        // last use.
        std::rotate(recent, recent + i, recent + i + 1);
        return font;
    }
    std::shared_ptr<SizedFont> font = RealizeFontUncached(lf);
    if (used < kRecent) ++used;
    // Brings the last slot to the front to be overwritten: a fresh slot while the list is growing,
    // the least recently used answer once all 16 are taken.
    std::rotate(recent, recent + used - 1, recent + used);
    recent[0] = Recent{lf, font};
    return font;
}

}  // namespace win::gdi
