#include "container/kind_description.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "container/codecs.h"
#include "container/ic_factory.h"

namespace {

bool IsCamelCase(const char* name) {
    if (!name || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

std::string Lower(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) out += static_cast<char>(std::tolower(*c));
    return out;
}

TEST(KindDescriptions, AreTheFactoryRowsInOrder) {
    ASSERT_EQ(KindDescriptions().size(), static_cast<std::size_t>(kFactoryRowCount));
    std::set<std::string> keys;
    for (int row = 0; row < kFactoryRowCount; ++row) {
        const KindDescription& kind = KindDescriptions()[row];
        const ICFactoryRow factory = GetFactoryRow(row);
        EXPECT_STREQ(factory.key, kind.key);
        EXPECT_STREQ(factory.className, kind.className);
        EXPECT_EQ(factory.k, kind.workStrings);
        EXPECT_NE(kind.rewrite, nullptr) << kind.key;
        // Keys are matched ignoring case: two that differ only in case could
        // never both be reached.
        EXPECT_TRUE(keys.insert(Lower(kind.key)).second) << kind.key;
    }
}

TEST(KindDescriptions, FindsKeysAsTheFactoryMatchesThem) {
    for (const KindDescription& kind : KindDescriptions()) {
        EXPECT_EQ(FindKindDescription(kind.key), &kind);
        EXPECT_EQ(FindKindDescription(Lower(kind.key).c_str()), &kind);
    }
    for (const char* key : {"", "Meter ", " Meter", "Met", "CICMeter", "Tempature Meter"})
        EXPECT_EQ(FindKindDescription(key), nullptr) << key;
    EXPECT_EQ(FindKindDescription(nullptr), nullptr);
    EXPECT_EQ(FindKindDescription(std::string(1000, 'M').c_str()), nullptr);
}

// What every reader of the description relies on: a summary, p1 .. pN for
// the strings the class reads, fields with a unique CamelCase name, a type
// that fits its bounds, a range and a meaning.
TEST(KindDescriptions, DescribeEveryFieldCompletely) {
    for (const KindDescription& kind : KindDescriptions()) {
        SCOPED_TRACE(kind.key);
        EXPECT_TRUE(kind.summary && *kind.summary);
        ASSERT_GE(kind.parameters.size(), 1u);
        EXPECT_LE(kind.parameters.size(), static_cast<std::size_t>(kMaxCreateICStrings));
        EXPECT_GE(kind.parameters.size(), static_cast<std::size_t>(kind.workStrings));
        std::set<std::string> names;
        for (const ParameterDescription& parameter : kind.parameters) {
            SCOPED_TRACE(parameter.layout);
            EXPECT_TRUE(parameter.meaning && *parameter.meaning);
            ASSERT_GE(parameter.fields.size(), 1u);
            const bool numeric = parameter.codec == ParameterCodec::kIntegers ||
                                 parameter.codec == ParameterCodec::kNumbers;
            // ParseIntList and ParseDoubleList read at most eight fields.
            if (numeric) {
                EXPECT_LE(parameter.fields.size(), 8u);
            } else {
                EXPECT_EQ(parameter.fields.size(), 1u);
            }
            for (const FieldDescription& field : parameter.fields) {
                SCOPED_TRACE(field.name);
                EXPECT_TRUE(IsCamelCase(field.name));
                EXPECT_TRUE(names.insert(Lower(field.name)).second) << "a second " << field.name;
                EXPECT_TRUE(field.range && *field.range);
                EXPECT_TRUE(field.meaning && *field.meaning);
                const bool text =
                    field.type == FieldType::kText || field.type == FieldType::kTextList;
                EXPECT_EQ(text, !numeric);
                EXPECT_EQ(field.type == FieldType::kTextList, field.separator != '\0');
                EXPECT_EQ(field.type == FieldType::kChoice, !field.choices.empty());
                EXPECT_LE(field.min, field.max);
                if (text) {
                    EXPECT_EQ(field.min, 0);
                    EXPECT_GE(field.max, 1);
                    EXPECT_LE(field.max, kWorkStringSize - 1);
                }
                std::set<int> values;
                for (const ChoiceDescription& choice : field.choices) {
                    EXPECT_TRUE(choice.name && *choice.name);
                    EXPECT_TRUE(values.insert(choice.value).second) << choice.value;
                }
            }
        }
        for (const ChannelDescription& channel : kind.channels) {
            EXPECT_TRUE(channel.channel && *channel.channel);
            EXPECT_TRUE(channel.result && *channel.result);
        }
        std::set<int> numbers;
        for (const MenuItemDescription& item : kind.menus) {
            EXPECT_TRUE(item.label && *item.label);
            EXPECT_GE(item.number, -1);
            if (item.number > 0) {
                EXPECT_TRUE(numbers.insert(item.number).second) << item.label;
            }
        }
    }
}

// A missing field reads as the description's default: a list written from
// the defaults reads back, field by field, as the empty list does, through
// the codec the instrument reads it with.
TEST(KindDescriptions, DefaultsAreWhatTheCodecsReadForMissingFields) {
    for (const KindDescription& kind : KindDescriptions()) {
        for (const ParameterDescription& parameter : kind.parameters) {
            SCOPED_TRACE(std::string(kind.key) + " " + parameter.layout);
            const std::string written = DefaultParameterText(parameter);
            if (parameter.codec == ParameterCodec::kIntegers) {
                int missing[8], given[8];
                ParseIntList("", &missing[0], &missing[1], &missing[2], &missing[3], &missing[4],
                             &missing[5], &missing[6], &missing[7]);
                ParseIntList(written.c_str(), &given[0], &given[1], &given[2], &given[3], &given[4],
                             &given[5], &given[6], &given[7]);
                for (std::size_t f = 0; f < parameter.fields.size(); ++f) {
                    EXPECT_EQ(given[f], missing[f]) << parameter.fields[f].name;
                    EXPECT_EQ(ClassicAtoi(parameter.fields[f].value), missing[f]);
                }
            } else if (parameter.codec == ParameterCodec::kNumbers) {
                double missing[8], given[8];
                ParseDoubleList("", &missing[0], &missing[1], &missing[2], &missing[3], &missing[4],
                                &missing[5], &missing[6], &missing[7]);
                ParseDoubleList(written.c_str(), &given[0], &given[1], &given[2], &given[3],
                                &given[4], &given[5], &given[6], &given[7]);
                for (std::size_t f = 0; f < parameter.fields.size(); ++f) {
                    EXPECT_EQ(given[f], missing[f]) << parameter.fields[f].name;
                    EXPECT_EQ(ClassicAtof(parameter.fields[f].value), missing[f]);
                }
            } else {
                // A missing text is the empty text.
                EXPECT_EQ(written, "");
            }
        }
    }
}

TEST(KindDescriptions, FindFieldsByPropertyNameIgnoringCase) {
    const KindDescription* meter = FindKindDescription("Meter");
    ASSERT_NE(meter, nullptr);
    FieldPlace needle = FindKindField(*meter, "needlecolor");
    EXPECT_EQ(needle.parameter, 1);
    EXPECT_EQ(needle.field, 4);
    ASSERT_NE(needle.description, nullptr);
    EXPECT_STREQ(needle.description->name, "NeedleColor");
    EXPECT_EQ(needle.description->type, FieldType::kColour);
    FieldPlace style = FindKindField(*meter, "Style");
    EXPECT_EQ(style.parameter, 1);
    EXPECT_EQ(style.field, 7);
    const KindDescription* arrow = FindKindDescription("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_STREQ(arrow->parameters[0].layout, "x,y,length,thickness");
    EXPECT_EQ(FindKindField(*arrow, "Length").field, 2);
    for (const char* name : {"", "Needle", "NeedleColor ", "p2"}) {
        FieldPlace none = FindKindField(*meter, name);
        EXPECT_EQ(none.parameter, -1) << name;
        EXPECT_EQ(none.description, nullptr);
    }
    EXPECT_EQ(FindKindField(*meter, nullptr).parameter, -1);
}

TEST(KindDescriptions, MenusCarryTheCommandNumbersTheInstrumentsUse) {
    // The menu numbers velmora_respond('menu', n) answers with.
    const KindDescription* wave = FindKindDescription("WaveForm");
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->menus.size(), 3u);
    EXPECT_STREQ(wave->menus[2].label, "Copy Data");
    EXPECT_EQ(wave->menus[2].number, 3);
    const KindDescription* grid = FindKindDescription("Gird");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->menus.size(), 2u);
    EXPECT_STREQ(grid->menus[1].label, "Screen Copy");
    EXPECT_EQ(grid->menus[1].number, 2);
}

// The JSON the hosts read: well formed (balanced, quoted), every kind in
// order, infinities as null, control characters escaped.
TEST(KindDescriptions, JsonNamesEveryKindAndField) {
    const std::string all = KindDescriptionsJson();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), '[');
    EXPECT_EQ(all.back(), ']');
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const char c = all[i];
        ASSERT_GE(static_cast<unsigned char>(c), 0x20u) << "at " << i;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_FALSE(inString);
    EXPECT_EQ(all.find("inf"), std::string::npos);
    std::size_t at = 0;
    for (const KindDescription& kind : KindDescriptions()) {
        const std::string key = std::string("{\"key\":\"") + kind.key + "\"";
        const std::size_t found = all.find(key, at);
        ASSERT_NE(found, std::string::npos) << kind.key;
        at = found + 1;
        const std::string one = KindDescriptionJson(kind);
        EXPECT_NE(all.find(one), std::string::npos);
        for (const ParameterDescription& parameter : kind.parameters)
            for (const FieldDescription& field : parameter.fields)
                EXPECT_NE(one.find(std::string("\"name\":\"") + field.name + "\""),
                          std::string::npos);
    }
    const KindDescription* meter = FindKindDescription("Meter");
    EXPECT_NE(KindDescriptionJson(*meter).find("\"min\":null"), std::string::npos);
    EXPECT_NE(KindDescriptionJson(*meter).find("\"layout\":\"x,y,w,h\""), std::string::npos);
}

TEST(KindDescriptions, NamesTheTypesAsTheHostsShowThem) {
    EXPECT_STREQ(FieldTypeName(FieldType::kColour), "colour");
    EXPECT_STREQ(FieldTypeName(FieldType::kTextList), "text list");
    EXPECT_STREQ(ParameterCodecName(ParameterCodec::kNumbers), "numbers");
    EXPECT_STREQ(ChannelMethodName(ChannelMethod::kGetString), "getICString");
}

}  // namespace
