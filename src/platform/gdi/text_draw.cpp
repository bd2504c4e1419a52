// DrawTextA: text laid out in a rectangle, with line breaks, word breaks,
// '&' prefixes, horizontal and (single-line) vertical alignment.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/internal.h"
#include "platform/gdi/text_layout.h"

namespace win {
namespace {

// Longest text DrawTextA lays out; longer calls draw nothing.
constexpr std::size_t kMaxDrawTextLength = 1 << 20;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr char kPrefix = '&';

struct Line {
    std::string text;
    int prefix = -1;  // index of the character to underline, or -1
};

int Extent(HDC hdc, const std::string& s, std::size_t from, std::size_t length) {
    SIZE size{0, 0};
    const std::size_t n = std::min<std::size_t>(length, gdi::kMaxTextCount);
    GetTextExtentPoint32A(hdc, s.data() + from, static_cast<int>(n), &size);
    return size.cx;
}

// Removes the '&' prefixes: "&x" shows x (the last such x underlined),
// "&&" shows '&'. A trailing '&' is shown as it is.
Line StripPrefixes(const char* text, std::size_t length) {
    Line line;
    line.text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == kPrefix && i + 1 < length) {
            ++i;
            if (text[i] != kPrefix) line.prefix = static_cast<int>(line.text.size());
        }
        line.text.push_back(text[i]);
    }
    return line;
}

// The number of leading characters of s[from, from + length) whose extent
// stays within maxWidth.
std::size_t CharsThatFit(HDC hdc, const std::string& s, std::size_t from, std::size_t length,
                         int maxWidth) {
    std::size_t lo = 0, hi = length;  // extents only grow with the length
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (Extent(hdc, s, from, mid) <= maxWidth) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

// Breaks a line between words so that each piece fits maxWidth. A piece
// keeps the blanks before the word that starts the next piece (centred and
// right-aligned pieces drop the last of them); a word too wide for a line
// stays whole on its own line.
std::vector<Line> BreakWords(HDC hdc, const Line& line, int maxWidth, UINT format) {
    std::vector<Line> out;
    const std::string& s = line.text;
    // A word starts after a blank: the places where a line may break.
    auto wordStart = [&](std::size_t k) {
        return k > 0 && k < s.size() && s[k - 1] == ' ' && s[k] != ' ';
    };
    const bool trimOne = (format & (DT_CENTER | DT_RIGHT)) != 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t rest = s.size() - start;
        const std::size_t fit = CharsThatFit(hdc, s, start, rest, maxWidth);
        std::size_t length = rest, used = rest;
        if (fit < rest) {
            // The start of the last word that begins within what fits.
            std::size_t k = fit;
            while (k > 0 && !wordStart(start + k)) --k;
            if (fit > 0 && k > 0) {
                length = k;
                used = k;
                if (trimOne) --length;
            } else {
                // No break before the word that overflows: it stays whole.
                std::size_t end = fit;
                while (end < rest && s[start + end] != ' ') ++end;
                length = end;
                used = end;
                while (used < rest && s[start + used] == ' ') ++used;
            }
        }
        Line piece;
        piece.text = s.substr(start, length);
        if (line.prefix >= static_cast<int>(start) &&
            line.prefix < static_cast<int>(start + length)) {
            piece.prefix = line.prefix - static_cast<int>(start);
        }
        out.push_back(std::move(piece));
        start += used;
        if (used == 0 || start >= s.size()) break;
    }
    return out;
}

std::vector<Line> LayOutLines(HDC hdc, const char* text, std::size_t length, UINT format,
                              int maxWidth) {
    std::vector<Line> lines;
    auto addLine = [&](const char* p, std::size_t n) {
        Line line = (format & DT_NOPREFIX) ? Line{std::string(p, n), -1} : StripPrefixes(p, n);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            for (Line& piece : BreakWords(hdc, line, maxWidth, format))
                lines.push_back(std::move(piece));
        } else {
            lines.push_back(std::move(line));
        }
    };
    if (format & DT_SINGLELINE) {
        addLine(text, length);
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        addLine(text + start, i - start);
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < length || lines.empty()) addLine(text + start, length - start);
    return lines;
}

// The one-pixel line under a prefixed character, `y` being the line's top
// plus the ascent plus one; limited to the rectangle's columns when clipping.
void DrawPrefixLine(HDC hdc, const Line& line, int x, int y, const RECT* clip, COLORREF colour) {
    long long from = x + static_cast<long long>(Extent(hdc, line.text, 0, line.prefix));
    long long to = x + static_cast<long long>(Extent(hdc, line.text, 0, line.prefix + 1)) - 1;
    if (clip) {
        if (from > clip->right || to < clip->left || y < clip->top || y > clip->bottom) return;
        from = std::max<long long>(from, clip->left);
        to = std::min<long long>(to, clip->right);
    }
    if (from >= to) return;
    POINT pts[2] = {{static_cast<LONG>(from), y}, {static_cast<LONG>(to), y + 1}};
    gdi::LogicalToDevice(hdc, pts, 2);
    const RECT device{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
                      std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y)};
    gdi::FillDeviceRect(hdc, device, colour);
}

bool Recordable(const char* text, std::size_t length) {
    if (length == 0 || text[0] == ' ' || text[0] == '\t') return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n' || text[i] == '\r' || text[i] == '\0') return false;
    }
    return text[length - 1] != ' ' && text[length - 1] != '\t';
}

}  // namespace

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT format) {
    if (!text || !rc) return 0;
    TEXTMETRICA tm;
    if (!GetTextMetricsA(hdc, &tm)) return 0;
    const std::size_t length = count < 0 ? strnlen(text, kMaxDrawTextLength + 1)
                                         : strnlen(text, static_cast<std::size_t>(count));
    if (length > kMaxDrawTextLength) return 0;
    if (length == 0) {
        if (format & DT_CALCRECT) {
            rc->right = rc->left;
            rc->bottom = (format & DT_SINGLELINE) ? rc->top + tm.tmHeight : rc->top;
        }
        return 0;
    }

    const bool calcRect = (format & DT_CALCRECT) != 0;
    std::optional<gdi::RecordingPause> pause;
    // Recorded as one `drawtext` line when a replay draws the same; otherwise
    // the text calls it makes record themselves.
    gdi::TextState recordState;
    if (!calcRect && gdi::IsRecording(hdc) && Recordable(text, length) &&
        GetMapMode(hdc) == MM_TEXT && gdi::GetTextState(hdc, &recordState) &&
        (recordState.textAlign & ~TA_CENTER) == 0) {
        char head[96];
        std::snprintf(head, sizeof head, "drawtext %d %d %d %d %u ", rc->left, rc->top, rc->right,
                      rc->bottom, format);
        gdi::RecordTextCall(hdc, head + std::string(text, length));
        pause.emplace(hdc);
    }

    const long long maxWidth = static_cast<long long>(rc->right) - rc->left;
    const std::vector<Line> lines =
        LayOutLines(hdc, text, length, format,
                    static_cast<int>(std::clamp<long long>(maxWidth, INT32_MIN, INT32_MAX)));
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    gdi::TextState state;
    gdi::GetTextState(hdc, &state);

    long long y = rc->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            y = rc->top + (static_cast<long long>(rc->bottom) - rc->top - tm.tmHeight) / 2;
        } else if (format & DT_BOTTOM) {
            y = static_cast<long long>(rc->bottom) - tm.tmHeight;
        }
    }
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    int widest = 0;
    for (const Line& line : lines) {
        const int width = Extent(hdc, line.text, 0, line.text.size());
        widest = std::max(widest, width);
        long long x = rc->left;
        if (format & DT_CENTER) {
            x = (static_cast<long long>(rc->left) + rc->right - width) / 2;
        } else if (format & DT_RIGHT) {
            x = static_cast<long long>(rc->right) - width;
        }
        if (!calcRect && !line.text.empty()) {
            const int lx = static_cast<int>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
            const int ly = static_cast<int>(std::clamp<long long>(y, INT32_MIN, INT32_MAX));
            const UINT n =
                static_cast<UINT>(std::min<std::size_t>(line.text.size(), gdi::kMaxTextCount));
            ExtTextOutA(hdc, lx, ly, options, rc, line.text.data(), n, nullptr);
            if (line.prefix >= 0) {
                DrawPrefixLine(hdc, line, lx, ly + tm.tmAscent + 1, options ? rc : nullptr,
                               state.textColor);
            }
        }
        y += lineHeight;
    }
    const int bottom = static_cast<int>(std::clamp<long long>(y, INT32_MIN, INT32_MAX));
    const int height = static_cast<int>(std::clamp<long long>(y - rc->top, INT32_MIN, INT32_MAX));
    if (calcRect) {
        rc->right = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(rc->left) + widest, INT32_MIN, INT32_MAX));
        rc->bottom = bottom;
    }
    return height;
}

}  // namespace win
