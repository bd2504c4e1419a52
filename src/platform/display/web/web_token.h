// The secrets in a web view's URLs: 32 bytes from the kernel's random source
// as 64 hexadecimal digits, compared in constant time.
#pragma once

#include <optional>
#include <string>

namespace win {

constexpr std::size_t kWebTokenBytes = 32;
constexpr std::size_t kWebTokenLength = kWebTokenBytes * 2;

// A new token; none when the kernel's random source fails (the view is then
// not served: a guessable token would be worse than none).
std::optional<std::string> NewWebToken();
// Whether `given` equals `token`, in time that depends only on their sizes.
bool SameWebToken(const std::string& given, const std::string& token);

}  // namespace win
