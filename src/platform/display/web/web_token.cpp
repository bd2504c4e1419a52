// Token generation and comparison.
#include "platform/display/web/web_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace win {

// Draws random bytes from getrandom() and spells them as lowercase hexadecimal, and checks a
// presented token against the expected one; the two functions share no state.
std::optional<std::string> NewWebToken() {
    std::uint8_t bytes[kWebTokenBytes];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // One call may fill less than asked or be interrupted by a signal, so the loop carries on
        // from `got`.
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    token.reserve(kWebTokenLength);
    for (std::uint8_t b : bytes) {
        token.push_back(kDigits[b >> 4]);
        token.push_back(kDigits[b & 15]);
    }
    return token;
}

bool SameWebToken(const std::string& given, const std::string& token) {
    // An empty expected token matches nothing, not even an empty given one.
    if (given.size() != token.size() || token.empty()) return false;
    // Collects every differing bit, with no early exit at the first mismatch.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

}  // namespace win
