// The web view's pieces that need no network: input messages from pages,
// listening addresses, tokens and the merging of damaged rectangles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/web/web_address.h"
#include "platform/display/web/web_damage.h"
#include "platform/display/web/web_input.h"
#include "platform/display/web/web_token.h"

namespace {

using namespace win;

// Checks are table-driven where they can be: a row names an input and the expected outcome, and a
// loop prints the row's name when it fails. Page messages are built byte by byte by three helpers
// and handed to ParseWebInput as pointer and length. A fixed record has its kind, argument and
// padding in bytes 0 to 2, then three 4-byte integers at offsets 4, 8 and 12 in the machine's own
// byte order. The address, token and damage checks call their functions directly, and no state
// passes between tests.
std::vector<std::uint8_t> Record(int kind, int argument, int x, int y, int value, int pad = 0) {
    std::vector<std::uint8_t> b(16, 0);
    b[0] = static_cast<std::uint8_t>(kind);
    b[1] = static_cast<std::uint8_t>(argument);
    b[2] = static_cast<std::uint8_t>(pad);
    std::memcpy(&b[4], &x, 4);
    std::memcpy(&b[8], &y, 4);
    std::memcpy(&b[12], &value, 4);
    return b;
}

// A text message has neither length field nor terminator: one kind byte, then the UTF-8, so the
// vector's size alone tells where it ends. An empty string gives a message of one byte.
std::vector<std::uint8_t> TextMessage(const std::string& utf8) {
    const std::string message = std::string(1, static_cast<char>(WebInput::kText)) + utf8;
    return std::vector<std::uint8_t>(message.begin(), message.end());
}

// The vector comes by value, so the caller's stays whole. It must not be empty, as pop_back needs
// an element; a Record shrinks from 16 bytes to 15.
std::vector<std::uint8_t> Short(std::vector<std::uint8_t> b) {
    b.pop_back();
    return b;
}

TEST(WebInputTest, ReadsEveryKindOfEvent) {
    // The vector dies at the end of this statement, so whatever is read from e below must have
    // been copied out of it.
    auto e = ParseWebInput(Record(2, 2, 15, -3, 0).data(), 16);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, WebInput::kDown);
    EXPECT_EQ(e->button, MouseButton::kRight);
    EXPECT_TRUE(e->down);
    EXPECT_EQ(e->x, 15);
    EXPECT_EQ(e->y, -3);
    e = ParseWebInput(Record(4, 0, 1, 2, -120).data(), 16);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->value, -120);
    e = ParseWebInput(Record(5, 1, 0, 0, VK_RETURN).data(), 16);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, WebInput::kKey);
    EXPECT_TRUE(e->down);
    e = ParseWebInput(Record(7, 0, 0, 0, 0).data(), 16);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, WebInput::kFocus);
    EXPECT_FALSE(e->down) << "lost";
    std::vector<std::uint8_t> t = TextMessage("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD");  // a é € 中
    e = ParseWebInput(t.data(), t.size());
    ASSERT_TRUE(e);
    // The two-byte sequence C3 A9 is U+00E9 and becomes the single byte E9, the euro sign becomes
    // 80, and the last character, which has no single byte here, becomes a question mark.
    EXPECT_EQ(e->text, "a\xE9\x80?");
}

TEST(WebInputTest, RefusesMalformedMessages) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<std::uint8_t> longText = TextMessage(std::string(kMaxWebText + 1, 'x'));
    // Nearly every row breaks one rule of an otherwise valid message, so a failure points at that
    // rule. INT32_MIN is there because its negation does not fit an int, which a bound check by
    // absolute value would trip over. The string with a NUL needs its explicit length 3, or it
    // would end after the first letter. ED A0 80 would decode to D800, a surrogate, and C0 AF to a
    // slash that fits in one byte.
    const Case cases[] = {
        {"empty", {}},
        {"one byte short", Short(Record(1, 0, 0, 0, 0))},
        {"unknown kind", Record(9, 0, 0, 0, 0)},
        {"kind zero", Record(0, 0, 0, 0, 0)},
        {"padding set", Record(1, 0, 0, 0, 0, 1)},
        {"middle button", Record(2, 1, 0, 0, 0)},
        {"move with a value", Record(1, 0, 0, 0, 5)},
        {"coordinate far out", Record(1, 0, kMaxWebCoordinate + 1, 0, 0)},
        {"coordinate INT_MIN", Record(2, 0, 0, INT32_MIN, 0)},
        {"wheel of zero", Record(4, 0, 0, 0, 0)},
        {"wheel too far", Record(4, 0, 0, 0, kMaxWebWheel + 1)},
        {"key that types", Record(5, 1, 0, 0, 'A')},
        {"key with a point", Record(5, 1, 3, 0, VK_LEFT)},
        {"key state 2", Record(5, 2, 0, 0, VK_LEFT)},
        {"focus state 2", Record(7, 2, 0, 0, 0)},
        {"focus with a point", Record(7, 1, 0, 4, 0)},
        {"focus with a value", Record(7, 1, 0, 0, 1)},
        {"text empty", TextMessage("")},
        {"text too long", longText},
        {"text NUL", TextMessage(std::string("a\0b", 3))},
        {"text bad UTF-8", TextMessage("\xC3")},
        {"text overlong", TextMessage("\xC0\xAF")},
        {"text surrogate", TextMessage("\xED\xA0\x80")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ParseWebInput(c.bytes.data(), c.bytes.size())) << c.what;
    // The length alone looks valid here, so the pointer has to be tested before a byte is read.
    EXPECT_FALSE(ParseWebInput(nullptr, 16));
}

TEST(WebInputTest, TextConvertsBothWays) {
    EXPECT_EQ(WindowTextToPageText("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    const std::string back = "caf\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(
        *PageTextToWindowText(reinterpret_cast<const std::uint8_t*>(back.data()), back.size()),
        "caf\xE9 \x80");
}

TEST(WebAddressTest, ReadsWhatUsersWrite) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"127.0.0.1:8086", true, "127.0.0.1", 8086},
        {"localhost:0", true, "127.0.0.1", 0},
        {":9000", true, "127.0.0.1", 9000},
        {"8086", true, "127.0.0.1", 8086},
        {"[::1]:8086", true, "::1", 8086},
        {"0.0.0.0:80", true, "0.0.0.0", 80},
        {"example.com:80", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:80x", false, "", 0},
        {"", false, "", 0},
        {"[::1]8086", false, "", 0},
        {"127.0.0.1:-1", false, "", 0},
        {"1.2.3.4.5:1", false, "", 0},
    };
    for (const Case& c : cases) {
        std::optional<WebAddress> a = ParseWebAddress(c.text);
        // A mismatch ends the test here, since the lines below rely on a holding a value exactly
        // when the row expects one.
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        if (!a) continue;
        EXPECT_EQ(a->host, c.host) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
    }
    // A hundred digits read as a bare port, far past what an integer holds, so they must be
    // refused and not wrap round.
    EXPECT_FALSE(ParseWebAddress(std::string(100, '1')));
    EXPECT_TRUE(IsLoopbackHost("127.3.4.5"));
    EXPECT_TRUE(IsLoopbackHost("::1"));
    EXPECT_FALSE(IsLoopbackHost("0.0.0.0"));
    // An IPv6 host gets brackets, as its own colons would otherwise run into the port's.
    EXPECT_EQ(UrlAuthority("::1", 80), "[::1]:80");
}

TEST(WebAddressTest, PublicOriginsAreASchemeAndAnAuthority) {
    struct Case {
        const char* text;
        const char* origin;  // null: refused
    };
    // Scheme and host come back in lower case and the port is kept. Even a lone trailing slash is
    // refused, because an origin has no path.
    const Case cases[] = {
        {"https://panel.example.org", "https://panel.example.org"},
        {"HTTPS://Panel.Example.org:8443", "https://panel.example.org:8443"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"https://panel.example.org/", nullptr},
        {"https://panel.example.org/x", nullptr},
        {"https://user@panel.example.org", nullptr},
        {"ftp://panel.example.org", nullptr},
        {"panel.example.org", nullptr},
        {"https://", nullptr},
        {"https://a b", nullptr},
        {"https://a\r\nX: y", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> o = win::ParsePublicOrigin(c.text);
        EXPECT_EQ(o.has_value(), c.origin != nullptr) << c.text;
        if (o && c.origin) {
            EXPECT_EQ(*o, c.origin);
        }
    }
    EXPECT_FALSE(win::ParsePublicOrigin("https://" + std::string(400, 'a')));
    EXPECT_EQ(win::OriginAuthority("https://panel.example.org:8443"), "panel.example.org:8443");
}

TEST(WebTokenTest, TokensAreLongDistinctAndComparedExactly) {
    std::optional<std::string> a = NewWebToken(), b = NewWebToken();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), kWebTokenLength);
    EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(SameWebToken(*a, *a));
    EXPECT_FALSE(SameWebToken(*b, *a));
    EXPECT_FALSE(SameWebToken(a->substr(1), *a));
    // Equality is not enough: two empty strings match each other and are still refused.
    EXPECT_FALSE(SameWebToken("", ""));
}

TEST(WebDamageTest, MergesOverlapsAndStaysBounded) {
    WebDamage d;
    d.Add(RECT{0, 0, 10, 10});
    d.Add(RECT{2, 2, 5, 5});      // inside: nothing new
    d.Add(RECT{5, 5, 20, 20});    // overlaps: joined
    d.Add(RECT{40, 40, 40, 50});  // empty: ignored
    // The first and third rectangles join into 0, 0, 20, 20, which also covers the second.
    ASSERT_EQ(d.Count(), 1u);
    // Its left edge, 30, lies beyond the joined right edge, 20, so it stays apart.
    d.Add(RECT{30, 0, 35, 5});
    EXPECT_EQ(d.Count(), 2u);
    // However much a stalled viewer misses, it holds a few rectangles.
    for (int i = 0; i < 1000; ++i)
        d.Add(RECT{i * 3 % 500, i * 7 % 300, i * 3 % 500 + 2, i * 7 % 300 + 2});
    EXPECT_LE(d.Count(), kMaxDamageRects);
    // The small rectangles above reach 501 across and 301 down, so many lie outside 100 by 100.
    // Take also empties the collection, as the last check shows.
    std::vector<RECT> r = d.Take(100, 100);  // clipped to the window
    for (const RECT& x : r) {
        EXPECT_GE(x.left, 0);
        EXPECT_LE(x.right, 100);
        EXPECT_LE(x.bottom, 100);
    }
    EXPECT_TRUE(d.Empty());
}

}  // namespace
