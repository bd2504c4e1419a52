// Text between the layers above, which hold Windows-1252, and automation's
// UTF-16 BSTRs. A character the code page lacks becomes '?'.
#include <climits>

#include "platform/ole/com.h"

namespace win {

namespace {
constexpr UINT kCodePage = 1252;
}  // namespace

std::string AnsiFromBSTR(const wchar_t* text, UINT length) {
    if (!text || length == 0 || length > INT_MAX) return {};
    int n = ::WideCharToMultiByte(kCodePage, 0, text, static_cast<int>(length), nullptr, 0, nullptr,
                                  nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(kCodePage, 0, text, static_cast<int>(length), out.data(), n, nullptr,
                          nullptr);
    return out;
}

std::wstring WideFromAnsi(const char* text) {
    if (!text || !*text) return {};
    int n = ::MultiByteToWideChar(kCodePage, 0, text, -1, nullptr, 0);
    if (n <= 1) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(kCodePage, 0, text, -1, out.data(), n);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

BSTR AnsiToBSTR(const std::string& text) {
    std::wstring wide = WideFromAnsi(text.c_str());
    return ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

}  // namespace win
