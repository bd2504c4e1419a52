// Reading a page's input messages.
#include "platform/display/web/web_input.h"

#include <cstring>

namespace win {

namespace {

// Code points of 0x80-0x9F in Windows-1252 (0 where the byte is unassigned).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The keys that act rather than type; typed characters come as kText.
bool IsActingKey(int vk) {
    // A key missing from this list makes ParseWebInput return none, and the server closes the
    // connection on that, so a page must not send it.
    switch (vk) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_DELETE:
            return true;
        default:
            return false;
    }
}

// Shifting the bytes together gives the same result on hosts of either byte order and needs no
// alignment. The copy keeps the bit pattern, so FF FF FF FF reads as -1.
std::int32_t ReadInt32(const std::uint8_t* p) {
    const std::uint32_t u =
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    std::int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// Both ends are included. Comparing with -limit avoids taking the absolute value of the smallest
// int, which would overflow.
bool InRange(int v, int limit) {
    return v >= -limit && v <= limit;
}

char ToCp1252(char32_t cp) {
    // These ranges have the same numbers in both encodings. U+0080 to U+009F fall through to the
    // table, find no match and become '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // The index gives the byte: U+2019 stands at 18, so it becomes 0x92. Zero entries are skipped
    // because they mark unassigned bytes.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] && kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::optional<std::string> PageTextToWindowText(const std::uint8_t* data, std::size_t size) {
    std::string out;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t b = data[i];
        char32_t cp;
        std::size_t n;
        // The lead byte gives the length n and the top bits of the code point. A stray
        // continuation byte matches no branch and fails the whole text.
        if (b < 0x80) {
            cp = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else {
            return std::nullopt;
        }
        // Checked before the continuation bytes are read, so a character cut off at the end fails
        // instead of reading past the data.
        if (i + n > size) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC, which
        // ToCp1252 turns into byte 0x80.
        for (std::size_t k = 1; k < n; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (data[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are malformed.
        static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(ToCp1252(cp));
        i += n;
    }
    return out;
}

std::string WindowTextToPageText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        char32_t cp = c;
        // An unassigned byte becomes '?', so not every text survives the way to the page and back.
        if (c >= 0x80 && c <= 0x9F) cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : U'?';
        // Three bytes are enough, since no table entry exceeds 0xFFFF. Byte 0xE9 becomes C3 A9,
        // and byte 0x80 (U+20AC) becomes E2 82 AC.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::optional<WebInput> ParseWebInput(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) return std::nullopt;
    WebInput e;
    const std::uint8_t kind = data[0];
    // Text has no fixed length, so it is handled before the record size is checked. Its limit
    // counts UTF-8 bytes, not characters.
    if (kind == WebInput::kText) {
        if (size < 2 || size > 1 + kMaxWebText) return std::nullopt;
        std::optional<std::string> text = PageTextToWindowText(data + 1, size - 1);
        if (!text || text->find('\0') != std::string::npos) return std::nullopt;
        e.kind = WebInput::kText;
        e.text = std::move(*text);
        return e;
    }
    // The range check leaves out kText and unknown numbers, so the cast to Kind below yields only
    // a pointer, wheel or key kind.
    if (size != kWebInputRecord || kind < WebInput::kMove || kind > WebInput::kKey)
        return std::nullopt;
    if (data[2] != 0 || data[3] != 0) return std::nullopt;
    e.kind = static_cast<WebInput::Kind>(kind);
    const std::uint8_t argument = data[1];
    e.x = ReadInt32(data + 4);
    e.y = ReadInt32(data + 8);
    e.value = ReadInt32(data + 12);
    switch (e.kind) {
        case WebInput::kMove:
        case WebInput::kWheel:
            // Fields a kind does not use must be zero; a record with anything in them is refused,
            // not ignored.
            if (argument != 0) return std::nullopt;
            if (e.kind == WebInput::kMove && e.value != 0) return std::nullopt;
            if (e.kind == WebInput::kWheel && (e.value == 0 || !InRange(e.value, kMaxWebWheel)))
                return std::nullopt;
            break;
        case WebInput::kDown:
        case WebInput::kUp:
            if (argument != 0 && argument != 2) return std::nullopt;
            if (e.value != 0) return std::nullopt;
            e.button = argument == 2 ? MouseButton::kRight : MouseButton::kLeft;
            e.down = e.kind == WebInput::kDown;
            break;
        case WebInput::kKey:
            // Keys carry no position, so x and y must be zero, and they pass the coordinate check
            // below unchanged.
            if (argument > 1 || !IsActingKey(e.value)) return std::nullopt;
            if (e.x != 0 || e.y != 0) return std::nullopt;
            e.down = argument == 1;
            break;
        case WebInput::kText:
            return std::nullopt;
    }
    if (!InRange(e.x, kMaxWebCoordinate) || !InRange(e.y, kMaxWebCoordinate)) return std::nullopt;
    return e;
}

}  // namespace win
