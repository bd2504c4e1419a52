#include "script_runner.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdiscript {
namespace {

using namespace win;

// A line that cannot be read: stops the file.
struct ScriptError {
    std::string message;
};
// The input or output file cannot be opened.
struct FileError {
    std::string message;
};

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Numbers are read as the C library's strtol with base 0 reads them into a
// 32-bit int: decimal, 0x hexadecimal, leading-0 octal, an optional sign,
// and values beyond the range clamped to it.
std::optional<int> ParseNumber(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    int base = 10;
    if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X') &&
        i + 2 < t.size() && std::isxdigit(static_cast<unsigned char>(t[i + 2]))) {
        base = 16;
        i += 2;
    } else if (i < t.size() && t[i] == '0') {
        base = 8;
    }
    const std::size_t firstDigit = i;
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;  // beyond any 32-bit result
    for (; i < t.size(); ++i) {
        const char c = t[i];
        int d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            break;
        }
        if (d >= base) break;
        value = std::min(value * base + d, kLimit);
    }
    if (i == firstDigit || i != t.size()) return std::nullopt;
    if (negative) value = -value;
    value = std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
    return static_cast<int>(value);
}

// The DIB order of a COLORREF: red and blue swapped.
std::uint32_t ToDib(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

class Runner {
  public:
    Runner(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}
    ~Runner() { FreeSurface(); }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    void Run(const std::string& outPath) {
        while (NextLine()) {
            CutComment();
            const char* cmd = NextToken();
            if (!cmd) continue;
            RunCall(cmd);
        }
        NeedSurface();
        WritePpm(outPath);
    }

  private:
    // ---- lines and tokens ----

    [[noreturn]] void Fail(const std::string& what, const char* token = nullptr) {
        std::ostringstream s;
        s << path_ << ':' << lineNumber_ << ": " << what;
        if (token) s << ": " << token;
        throw ScriptError{s.str()};
    }

    // The next line into line_, without its line break; false at the end.
    bool NextLine() {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        const bool lastLine = end == std::string::npos;
        if (lastLine) end = text_.size();
        ++lineNumber_;
        if (end - pos_ > kMaxLineLength) Fail("line longer than 65535 characters");
        line_.assign(text_, pos_, end - pos_);
        pos_ = lastLine ? end : end + 1;
        // The text ends at a NUL byte, as a C string would.
        line_.resize(std::strlen(line_.c_str()));
        cur_ = 0;
        return true;
    }

    // '#' starts a comment at the start of a line or after a blank; in the
    // text calls only a '#' that starts the line does.
    void CutComment() {
        const std::size_t hash = line_.find('#');
        if (hash == std::string::npos) return;
        if (hash != 0 && !IsBlank(line_[hash - 1])) return;
        std::size_t first = 0;
        while (first < line_.size() && IsBlank(line_[first])) ++first;
        const std::string_view rest = std::string_view(line_).substr(first);
        const bool textCall = rest.starts_with("textout") || rest.starts_with("drawtext");
        if (!textCall || hash == first) line_.resize(hash);
    }

    // Tokens are NUL-terminated inside line_, as strtok would leave them.
    const char* NextToken() {
        while (cur_ < line_.size() && IsBlank(line_[cur_])) ++cur_;
        if (cur_ >= line_.size()) return nullptr;
        const std::size_t start = cur_;
        while (cur_ < line_.size() && !IsBlank(line_[cur_])) ++cur_;
        if (cur_ < line_.size()) line_[cur_++] = '\0';
        return line_.c_str() + start;
    }

    // For `pixels`: values continue over the following lines, where any '#'
    // starts a comment.
    const char* NextTokenAnyLine() {
        for (;;) {
            if (const char* t = NextToken()) return t;
            if (!NextLine()) return nullptr;
            const std::size_t hash = line_.find('#');
            if (hash != std::string::npos) line_.resize(hash);
        }
    }

    std::string RestOfLine() {
        while (cur_ < line_.size() && IsBlank(line_[cur_])) ++cur_;
        std::string r(line_.c_str() + std::min(cur_, line_.size()));
        while (!r.empty() && (r.back() == '\r' || r.back() == '\n')) r.pop_back();
        cur_ = line_.size();
        return r;
    }

    int Number(const char* t) {
        if (!t) Fail("missing number");
        const std::optional<int> v = ParseNumber(t);
        if (!v) Fail("not a number", t);
        return *v;
    }
    int Num() { return Number(NextToken()); }

    // ---- surface and objects ----

    struct Selection {
        HGDIOBJ pen = nullptr;
        HGDIOBJ brush = nullptr;
        HGDIOBJ font = nullptr;
        bool Holds(HGDIOBJ h) const { return h == pen || h == brush || h == font; }
    };

    void NeedSurface() {
        if (!dc_) Fail("no surface yet: `size` must come first");
    }

    void NewSurface(int w, int h, COLORREF bg) {
        FreeSurface();
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) Fail("bad size");
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!dc_ || !bitmap_ || !bits) Fail("CreateDIBSection failed");
        bits_ = static_cast<std::uint32_t*>(bits);
        width_ = static_cast<int>(w);
        height_ = static_cast<int>(h);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        std::fill_n(bits_, static_cast<std::size_t>(width_) * height_, ToDib(bg));
        current_.pen = GetCurrentObject(dc_, OBJ_PEN);
        current_.brush = GetCurrentObject(dc_, OBJ_BRUSH);
        current_.font = GetCurrentObject(dc_, OBJ_FONT);
        stockPen_ = current_.pen;
        stockBrush_ = current_.brush;
        stockFont_ = current_.font;
        Keep(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), &current_.pen);
        Keep(CreateSolidBrush(RGB(255, 255, 255)), &current_.brush);
        SetBkMode(dc_, OPAQUE);
        SetBkColor(dc_, RGB(255, 255, 255));
        SetTextColor(dc_, RGB(0, 0, 0));
        SetTextAlign(dc_, TA_LEFT | TA_TOP);
        SetPolyFillMode(dc_, ALTERNATE);
    }

    bool Referenced(HGDIOBJ h) const {
        if (current_.Holds(h)) return true;
        return std::any_of(saved_.begin(), saved_.end(),
                           [h](const Selection& s) { return s.Holds(h); });
    }

    // Deletes the objects we made that neither the DC nor a saved state holds.
    void Sweep() {
        std::erase_if(made_, [this](HGDIOBJ h) {
            if (Referenced(h)) return false;
            DeleteObject(h);
            return true;
        });
    }

    // Selects a new object in place of the one in *slot; the replaced one is
    // deleted unless a saved state still refers to it.
    void Keep(HGDIOBJ obj, HGDIOBJ* slot) {
        if (obj) made_.push_back(obj);
        SelectObject(dc_, obj);
        *slot = obj ? obj : *slot;
        Sweep();
    }

    void SelectStock(HGDIOBJ obj, HGDIOBJ* slot) {
        SelectObject(dc_, obj);
        *slot = obj;
        Sweep();
    }

    void FreeSurface() {
        if (!dc_) return;
        while (RestoreDC(dc_, -1)) {
        }
        saved_.clear();
        SelectObject(dc_, stockPen_);
        SelectObject(dc_, stockBrush_);
        SelectObject(dc_, stockFont_);
        SelectObject(dc_, oldBitmap_);
        current_ = Selection{stockPen_, stockBrush_, stockFont_};
        for (HGDIOBJ h : made_) DeleteObject(h);
        made_.clear();
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        dc_ = nullptr;
        bitmap_ = nullptr;
        bits_ = nullptr;
    }

    void WritePpm(const std::string& outPath) {
        std::string data =
            "P6\n" + std::to_string(width_) + " " + std::to_string(height_) + "\n255\n";
        const std::size_t n = static_cast<std::size_t>(width_) * height_;
        data.reserve(data.size() + 3 * n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t v = bits_[i];
            data.push_back(static_cast<char>((v >> 16) & 0xFF));
            data.push_back(static_cast<char>((v >> 8) & 0xFF));
            data.push_back(static_cast<char>(v & 0xFF));
        }
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())) ||
            !out.flush()) {
            throw FileError{"cannot write " + outPath};
        }
    }

    HRGN ReadShape(const char* kind) {
        if (!kind) Fail("missing shape");
        const std::string_view k(kind);
        if (k == "rect") {
            const int l = Num(), t = Num(), r = Num(), b = Num();
            return CreateRectRgn(l, t, r, b);
        }
        if (k == "ellipse") {
            const int l = Num(), t = Num(), r = Num(), b = Num();
            return CreateEllipticRgn(l, t, r, b);
        }
        if (k == "roundrect") {
            const int l = Num(), t = Num(), r = Num(), b = Num(), w = Num(), h = Num();
            return CreateRoundRectRgn(l, t, r, b, w, h);
        }
        if (k == "polygon") {
            const std::vector<POINT> pts = ReadPoints();
            return CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), ALTERNATE);
        }
        Fail("unknown shape", kind);
    }

    std::vector<POINT> ReadPoints() {
        const int n = Num();
        if (n < 1 || n > kMaxPoints) Fail("bad point count");
        std::vector<POINT> pts(static_cast<std::size_t>(n));
        for (POINT& p : pts) {
            p.x = Num();
            p.y = Num();
        }
        return pts;
    }

    void ReadVertex(TRIVERTEX* v) {
        v->x = Num();
        v->y = Num();
        const COLORREF c = static_cast<COLORREF>(Num());
        v->Red = static_cast<COLOR16>(GetRValue(c) << 8);
        v->Green = static_cast<COLOR16>(GetGValue(c) << 8);
        v->Blue = static_cast<COLOR16>(GetBValue(c) << 8);
        v->Alpha = 0;
    }

    void Pixels() {
        const int x = Num(), y = Num(), w = Num(), h = Num();
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) Fail("bad pixel block size");
        // The values are read before the block is made, so a short block
        // fails before anything of its size is allocated.
        std::vector<std::uint32_t> values;
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        values.reserve(std::min<std::size_t>(count, 1 << 16));
        for (std::size_t i = 0; i < count; ++i) {
            values.push_back(ToDib(static_cast<COLORREF>(Number(NextTokenAnyLine()))));
        }
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = h;  // bottom-up
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        HDC mem = CreateCompatibleDC(dc_);
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, dib);
        if (bits) {
            auto* p = static_cast<std::uint32_t*>(bits);
            for (int r = 0; r < h; ++r) {
                std::copy_n(values.begin() + r * w, w, p + (h - 1 - r) * w);
            }
        }
        BitBlt(dc_, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(dib);
        DeleteDC(mem);
    }

    void RestoreState(int n) {
        const int depth = static_cast<int>(saved_.size());
        if (!RestoreDC(dc_, n)) return;
        // A negative index counts back from the latest state; restoring
        // state k drops it and every later one.
        const int k = n < 0 ? depth + n + 1 : n;
        if (k >= 1 && k <= depth) saved_.resize(static_cast<std::size_t>(k - 1));
        current_.pen = GetCurrentObject(dc_, OBJ_PEN);
        current_.brush = GetCurrentObject(dc_, OBJ_BRUSH);
        current_.font = GetCurrentObject(dc_, OBJ_FONT);
        Sweep();
    }

    void RunCall(const char* cmdText) {
        const std::string_view cmd(cmdText);
        if (cmd == "size") {
            const int w = Num(), h = Num();
            const char* t = NextToken();
            NewSurface(w, h, t ? static_cast<COLORREF>(Number(t)) : 0xFFFFFFu);
            EndOfCall();
            return;
        }
        NeedSurface();
        HDC dc = dc_;
        if (cmd == "pen") {
            const char* style = NextToken();
            const int width = Num();
            const COLORREF c = static_cast<COLORREF>(Num());
            const std::string_view s = style ? style : "";
            const int ps = s == "solid"  ? PS_SOLID
                           : s == "dot"  ? PS_DOT
                           : s == "null" ? PS_NULL
                                         : -1;
            if (ps < 0) Fail("unknown pen style", style);
            Keep(CreatePen(ps, width, c), &current_.pen);
        } else if (cmd == "brush") {
            const char* t = NextToken();
            if (!t) Fail("missing colour");
            if (std::string_view(t) == "null") {
                SelectStock(GetStockObject(NULL_BRUSH), &current_.brush);
            } else {
                Keep(CreateSolidBrush(static_cast<COLORREF>(Number(t))), &current_.brush);
            }
        } else if (cmd == "bkmode") {
            const char* t = NextToken();
            const std::string_view s = t ? t : "";
            if (s != "transparent" && s != "opaque") Fail("bkmode is transparent or opaque", t);
            SetBkMode(dc, s == "transparent" ? TRANSPARENT : OPAQUE);
        } else if (cmd == "bkcolor") {
            SetBkColor(dc, static_cast<COLORREF>(Num()));
        } else if (cmd == "textcolor") {
            SetTextColor(dc, static_cast<COLORREF>(Num()));
        } else if (cmd == "textalign") {
            const char* t = NextToken();
            const std::string_view s = t ? t : "";
            const UINT a = s == "left"     ? TA_LEFT
                           : s == "center" ? TA_CENTER
                           : s == "right"  ? TA_RIGHT
                                           : 99;
            if (a == 99) Fail("textalign is left, center or right", t);
            SetTextAlign(dc, a | TA_TOP);
        } else if (cmd == "polyfillmode") {
            const char* t = NextToken();
            const std::string_view s = t ? t : "";
            if (s != "alternate" && s != "winding") Fail("polyfillmode is alternate or winding", t);
            SetPolyFillMode(dc, s == "winding" ? WINDING : ALTERNATE);
        } else if (cmd == "moveto") {
            const int x = Num(), y = Num();
            MoveToEx(dc, x, y, nullptr);
        } else if (cmd == "lineto") {
            const int x = Num(), y = Num();
            LineTo(dc, x, y);
        } else if (cmd == "setpixel") {
            const int x = Num(), y = Num();
            SetPixel(dc, x, y, static_cast<COLORREF>(Num()));
        } else if (cmd == "rectangle") {
            const int l = Num(), t = Num(), r = Num(), b = Num();
            Rectangle(dc, l, t, r, b);
        } else if (cmd == "ellipse") {
            const int l = Num(), t = Num(), r = Num(), b = Num();
            Ellipse(dc, l, t, r, b);
        } else if (cmd == "roundrect") {
            const int l = Num(), t = Num(), r = Num(), b = Num(), w = Num(), h = Num();
            RoundRect(dc, l, t, r, b, w, h);
        } else if (cmd == "polygon") {
            const std::vector<POINT> pts = ReadPoints();
            Polygon(dc, pts.data(), static_cast<int>(pts.size()));
        } else if (cmd == "arc" || cmd == "pie") {
            int v[8];
            for (int& e : v) e = Num();
            if (cmd == "arc") {
                Arc(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            } else {
                Pie(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            }
        } else if (cmd == "fillsolid") {
            const int l = Num(), t = Num(), r = Num(), b = Num();
            const COLORREF c = static_cast<COLORREF>(Num());
            const RECT rc = {l, t, r, b};
            const COLORREF old = SetBkColor(dc, c);
            ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
            SetBkColor(dc, old);
        } else if (cmd == "gradrect") {
            const char* t = NextToken();
            const std::string_view s = t ? t : "";
            if (s != "h" && s != "v") Fail("gradrect is h or v", t);
            TRIVERTEX vx[2];
            for (TRIVERTEX& v : vx) ReadVertex(&v);
            GRADIENT_RECT gr = {0, 1};
            GradientFill(dc, vx, 2, &gr, 1, s == "h" ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        } else if (cmd == "gradtri") {
            TRIVERTEX vx[3];
            for (TRIVERTEX& v : vx) ReadVertex(&v);
            GRADIENT_TRIANGLE gt = {0, 1, 2};
            GradientFill(dc, vx, 3, &gt, 1, GRADIENT_FILL_TRIANGLE);
        } else if (cmd == "pixels") {
            Pixels();
        } else if (cmd == "savedc") {
            if (SaveDC(dc) > 0) saved_.push_back(current_);
        } else if (cmd == "restoredc") {
            const char* t = NextToken();
            RestoreState(t ? static_cast<int>(Number(t)) : -1);
        } else if (cmd == "clip") {
            const char* t = NextToken();
            if (t && std::string_view(t) == "none") {
                SelectClipRgn(dc, nullptr);
            } else {
                HRGN r = ReadShape(t);
                SelectClipRgn(dc, r);
                DeleteObject(r);
            }
        } else if (cmd == "clipop") {
            const char* t = NextToken();
            const std::string_view s = t ? t : "";
            const int mode = s == "and"    ? RGN_AND
                             : s == "or"   ? RGN_OR
                             : s == "xor"  ? RGN_XOR
                             : s == "diff" ? RGN_DIFF
                             : s == "copy" ? RGN_COPY
                                           : 0;
            if (!mode) Fail("clipop is and, or, xor, diff or copy", t);
            HRGN r = ReadShape(NextToken());
            ExtSelectClipRgn(dc, r, mode);
            DeleteObject(r);
        } else if (cmd == "windoworg") {
            const int x = Num(), y = Num();
            SetWindowOrgEx(dc, x, y, nullptr);
        } else if (cmd == "font") {
            LOGFONTA lf{};
            lf.lfHeight = Num();
            lf.lfWeight = Num();
            lf.lfItalic = static_cast<BYTE>(Num());
            lf.lfUnderline = static_cast<BYTE>(Num());
            lf.lfStrikeOut = static_cast<BYTE>(Num());
            lf.lfEscapement = Num();
            lf.lfCharSet = ANSI_CHARSET;
            lf.lfQuality = PROOF_QUALITY;
            lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
            const std::string face = RestOfLine();
            face.copy(lf.lfFaceName, LF_FACESIZE - 1);
            Keep(CreateFontIndirectA(&lf), &current_.font);
        } else if (cmd == "textout") {
            const int x = Num(), y = Num();
            const std::string text = RestOfLine();
            TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        } else if (cmd == "drawtext") {
            const int l = Num(), t = Num(), r = Num(), b = Num(), flags = Num();
            RECT rc = {l, t, r, b};
            const std::string text = RestOfLine();
            DrawTextA(dc, text.c_str(), -1, &rc, static_cast<UINT>(flags));
        } else {
            Fail("unknown call", cmdText);
        }
        EndOfCall();
    }

    void EndOfCall() {
        if (NextToken()) Fail("extra tokens at end of line");
    }

    std::string path_;
    std::string text_;
    std::size_t pos_ = 0;
    int lineNumber_ = 0;
    std::string line_;
    std::size_t cur_ = 0;

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    HGDIOBJ stockPen_ = nullptr;
    HGDIOBJ stockBrush_ = nullptr;
    HGDIOBJ stockFont_ = nullptr;
    Selection current_;
    std::vector<Selection> saved_;  // what each SaveDC state holds, oldest first
    std::vector<HGDIOBJ> made_;     // pens, brushes and fonts not yet deleted
};

}  // namespace

RunResult RunScriptFile(const std::string& inPath, const std::string& outPath) {
    std::ifstream in(inPath, std::ios::binary);
    if (!in) return {3, "cannot read " + inPath};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {3, "cannot read " + inPath};
    return RunScriptText(inPath, std::move(text), outPath);
}

RunResult RunScriptText(const std::string& name, std::string text, const std::string& outPath) {
    try {
        Runner runner(name, std::move(text));
        runner.Run(outPath);
    } catch (const ScriptError& e) {
        return {2, e.message};
    } catch (const FileError& e) {
        return {3, e.message};
    }
    return {};
}

}  // namespace gdiscript
