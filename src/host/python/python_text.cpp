/*
 * Converts between Python str objects and Windows-1252 bytes, one character to one byte in both
 * directions. ASCII text takes a short path each way; other text goes through the code page's
 * table, which is searched backwards for encoding.
 */
#include "host/python/python_text.h"

#include <cstdint>
#include <vector>

#include "platform/gdi/text_charset.h"

namespace {

// The byte that stands for a code point, or 0 when the code page has none.
unsigned char Cp1252FromUnicode(Py_UCS4 c) {
    // These ranges have the same values in both sets; only bytes 0x80 to 0x9F need the search. The
    // euro sign, U+20AC, is found at 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (int b = 0x80; b < 0xA0; ++b)
        if (win::gdi::UnicodeFromCp1252(static_cast<unsigned char>(b)) == c)
            return static_cast<unsigned char>(b);
    // Zero is free to mean "none" because the caller stops at a NUL before asking.
    return 0;
}

}  // namespace

bool TextFromPython(PyObject* object, std::string* text) {
    if (!PyUnicode_Check(object)) return false;
    const Py_ssize_t n = PyUnicode_GET_LENGTH(object);
    text->clear();
    if (PyUnicode_IS_ASCII(object)) {
        const char* ascii = static_cast<const char*>(PyUnicode_DATA(object));
        // A str holding "ab", a NUL and "c" gives "ab".
        for (Py_ssize_t i = 0; i < n && ascii[i]; ++i) text->push_back(ascii[i]);
        return true;
    }
    const int kind = PyUnicode_KIND(object);
    const void* data = PyUnicode_DATA(object);
    text->reserve(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) {
        const Py_UCS4 c = PyUnicode_READ(kind, data, i);
        if (c == 0) break;
        const unsigned char b = Cp1252FromUnicode(c);
        text->push_back(b ? static_cast<char>(b) : '?');
    }
    return true;
}

PyObject* TextToPython(const std::string& text) {
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii)
        return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    std::vector<Py_UCS2> characters;
    characters.reserve(text.size());
    for (unsigned char c : text)
        characters.push_back(static_cast<Py_UCS2>(win::gdi::UnicodeFromCp1252(c)));
    // Two-byte units suffice, since no Windows-1252 character lies above U+FFFF; Python copies
    // them, so the vector may go.
    return PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, characters.data(),
                                     static_cast<Py_ssize_t>(characters.size()));
}
