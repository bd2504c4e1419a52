// Every kind's description against the instrument itself: parameter strings
// written out from the described defaults make the same instrument as empty
// strings (a missing field reads as its default), and a field past the last
// described one changes nothing (the description names every field the
// instrument reads).
#include <string>
#include <vector>

#include "container/ic_factory.h"
#include "container/kind_description.h"
#include "ic_panel.h"

using namespace win;

namespace {

constexpr int kId = 7;
// Both tests pass this as parameter 0 and start their default loops at 1, so position and size are
// the same in every instrument compared.
constexpr const char* kPlace = "20,20,160,120";

struct Made {
    RECT rect{};
    ICPanel::Picture picture;
    double value = 0;
};

Made Make(const KindDescription& kind, const std::vector<std::string>& p) {
    ICPanel panel;
    // The pointers borrow the buffers of p, which the caller keeps alive through Add; missing
    // entries point to a literal. Padding to kParameterCount lets the call below index all eight
    // slots even when a kind describes fewer.
    std::vector<const char*> strings;
    for (int i = 0; i < kParameterCount; ++i)
        strings.push_back(i < static_cast<int>(p.size()) ? p[i].c_str() : "");
    panel.Add(kind.key, kId, strings[0], strings[1], strings[2], strings[3], strings[4], strings[5],
              strings[6], strings[7]);
    Made made;
    // Without a window the result stays at its initial zeros with no pixels, and two such results
    // compare equal. The first test therefore asserts that there are pixels before it compares.
    if (!panel.IC(kId)) return made;
    made.rect = panel.Rect(kId);
    made.picture = panel.Grab(kId);
    made.value = panel.ctrl().getICValue(kId, 0);
    return made;
}

void ExpectSame(const Made& a, const Made& b, const std::string& what) {
    EXPECT_EQ(a.rect.left, b.rect.left) << what;
    EXPECT_EQ(a.rect.top, b.rect.top) << what;
    EXPECT_EQ(a.rect.right, b.rect.right) << what;
    EXPECT_EQ(a.rect.bottom, b.rect.bottom) << what;
    EXPECT_EQ(a.value, b.value) << what;
    // Equal sizes are required before the loop indexes both vectors. The assertion returns from
    // this helper only, so the calling test goes on.
    ASSERT_EQ(a.picture.pixels.size(), b.picture.pixels.size()) << what;
    // Counting first gives one failure with a total instead of one per pixel.
    int differing = 0;
    for (std::size_t i = 0; i < a.picture.pixels.size(); ++i)
        differing += a.picture.pixels[i] != b.picture.pixels[i];
    EXPECT_EQ(differing, 0) << what;
}

class KindDefaults : public ::testing::TestWithParam<int> {};

TEST_P(KindDefaults, MissingFieldsReadAsTheDescribedDefaults) {
    const KindDescription& kind = KindDescriptions()[GetParam()];
    std::vector<std::string> empty{kPlace}, written{kPlace};
    for (std::size_t p = 1; p < kind.parameters.size(); ++p) {
        empty.push_back("");
        written.push_back(DefaultParameterText(kind.parameters[p]));
    }
    const Made fromEmpty = Make(kind, empty);
    ASSERT_GT(fromEmpty.picture.pixels.size(), 0u) << kind.key << " made no window";
    ExpectSame(fromEmpty, Make(kind, written), std::string(kind.key) + " from its defaults");
}

TEST_P(KindDefaults, NoFieldIsReadPastTheDescribedOnes) {
    const KindDescription& kind = KindDescriptions()[GetParam()];
    std::vector<std::string> base{kPlace};
    for (std::size_t p = 1; p < kind.parameters.size(); ++p)
        base.push_back(DefaultParameterText(kind.parameters[p]));
    const Made reference = Make(kind, base);
    for (std::size_t p = 0; p < kind.parameters.size(); ++p) {
        const ParameterDescription& parameter = kind.parameters[p];
        const bool numeric = parameter.codec == ParameterCodec::kIntegers ||
                             parameter.codec == ParameterCodec::kNumbers;
        if (!numeric || parameter.fields.size() >= 8) continue;
        // A single value could equal the default of an undescribed field and hide that it is read;
        // three different ones cannot all match it.
        for (const char* extra : {"0", "7", "-3"}) {
            std::vector<std::string> more = base;
            // Each try extends a fresh copy in one parameter only: for p 0 and extra 7 the text is
            // "20,20,160,120,7".
            more[p] += std::string(",") + extra;
            ExpectSame(reference, Make(kind, more),
                       std::string(kind.key) + " p" + std::to_string(p + 1) + " with " + more[p]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindDefaults, ::testing::Range(0, kKindCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The key becomes part of the test name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(KindDescriptions()[info.param].key);
                         });

}  // namespace
