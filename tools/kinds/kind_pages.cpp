#include "tools/kinds/kind_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kBegin = "<!-- kinds: ";
constexpr const char* kBeginEnd = " -->";
constexpr const char* kEnd = "<!-- /kinds -->";
const char* const kBlocks[] = {"parameters", "channels", "menus", "keys"};

// A table cell: '|' would end it, a line break the row.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string Code(const std::string& text) {
    return "`" + text + "`";
}

// The layout's names of the fields: "x,y,w,h" gives x, y, w and h; a text
// string's layout names its one field.
std::vector<std::string> LayoutNames(const ParameterDescription& parameter) {
    std::vector<std::string> names;
    if (parameter.codec != ParameterCodec::kIntegers &&
        parameter.codec != ParameterCodec::kNumbers) {
        names.push_back(parameter.layout);
        return names;
    }
    std::string name;
    for (const char* c = parameter.layout;; ++c) {
        if (*c == ',' || *c == '\0') {
            names.push_back(name);
            name.clear();
            if (*c == '\0') break;
        } else {
            name += *c;
        }
    }
    return names;
}

std::string TypeText(const FieldDescription& field) {
    std::string type = FieldTypeName(field.type);
    if (field.type == FieldType::kTextList)
        type += std::string(" (") + Code(std::string(1, field.separator)) + ")";
    if (field.type == FieldType::kChoice) {
        type += ": ";
        for (std::size_t i = 0; i < field.choices.size(); ++i) {
            if (i > 0) type += ", ";
            type += std::to_string(field.choices[i].value) + " " + field.choices[i].name;
        }
    }
    return type;
}

std::string MissingText(const FieldDescription& field) {
    return *field.value ? std::string(field.value) : std::string("empty");
}

// The call as a script writes it: the kind's strings by their names.
std::string CallLine(const KindDescription& kind) {
    std::string call = std::string("`h.addIC2Container('") + kind.key + "', id";
    for (std::size_t p = 0; p < kind.parameters.size(); ++p) call += ", p" + std::to_string(p + 1);
    return call + ")`";
}

std::string ParametersBlock(const KindDescription& kind) {
    std::string out = CallLine(kind) + "\n\n| string | fields | meaning |\n|---|---|---|\n";
    for (std::size_t p = 0; p < kind.parameters.size(); ++p) {
        const ParameterDescription& parameter = kind.parameters[p];
        out += "| p" + std::to_string(p + 1) + " | " + Code(parameter.layout) + " | " +
               Cell(parameter.meaning) + " |\n";
    }
    out +=
        "\nEvery field, with its property name; \"missing\" is what the field reads as "
        "when the string leaves it out:\n\n"
        "| string | field | property | type | missing | range | meaning |\n"
        "|---|---|---|---|---|---|---|\n";
    for (std::size_t p = 0; p < kind.parameters.size(); ++p) {
        const ParameterDescription& parameter = kind.parameters[p];
        const std::vector<std::string> names = LayoutNames(parameter);
        for (std::size_t f = 0; f < parameter.fields.size(); ++f) {
            const FieldDescription& field = parameter.fields[f];
            const std::string name = f < names.size() ? names[f] : std::string("-");
            out += "| p" + std::to_string(p + 1) + " | " + Cell(name) + " | " + Code(field.name) +
                   " | " + Cell(TypeText(field)) + " | " + MissingText(field) + " | " +
                   Cell(field.range) + " | " + Cell(field.meaning) + " |\n";
        }
    }
    return out;
}

std::string Signature(const ChannelDescription& channel) {
    // A channel of its own number is called with it; the others with m.
    std::string m = channel.channel;
    bool single = !m.empty();
    for (char c : m) single = single && (c >= '0' && c <= '9');
    if (!single && m != "1000c + r") m = "m";
    if (m == "1000c + r") m = "1000 × c + r";
    switch (channel.method) {
        case ChannelMethod::kGetValue:
            return "getICValue(id, " + m + ")";
        case ChannelMethod::kSetValue:
            return "setICValue(id, " + m + ", v)";
        case ChannelMethod::kGetString:
            return "getICString(id, " + m + ")";
        case ChannelMethod::kSetString:
            return "setICString(id, " + m + ", s)";
        case ChannelMethod::kArray:
            return "the array methods (id, " + m + ", ...)";
        case ChannelMethod::kSetArray:
            return "setICArray(id, " + m + ", len, 'name', dt, x0)";
        case ChannelMethod::kGetArray:
            return "getICArray(id, " + m + ", len, 'name')";
        case ChannelMethod::kArraySize:
            return "getICArraySize(id, " + m + ")";
        case ChannelMethod::kArrayTiming:
            return "getICArrayDT(id, " + m + ")`, `getICArrayX0(id, " + m + ")";
    }
    return "?";
}

std::string ChannelsBlock(const KindDescription& kind) {
    if (kind.channels.empty()) return "";
    std::string out = "| method | m | what happens |\n|---|---|---|\n";
    for (const ChannelDescription& channel : kind.channels)
        out += "| " + Code(Signature(channel)) + " | " + Cell(channel.channel) + " | " +
               Cell(channel.result) + " |\n";
    return out;
}

std::string MenusBlock(const KindDescription& kind) {
    if (kind.menus.empty()) return "";
    std::string out =
        "The menu's items and their numbers: headless, `velmora_respond('menu', n)` chooses "
        "item n of the next menu (0 dismisses it).\n\n"
        "| menu | n | item | what choosing it does |\n|---|---|---|---|\n";
    for (const MenuItemDescription& item : kind.menus)
        out += "| " + Cell(item.menu) + " | " +
               (item.number < 0 ? std::string("1, 2, …") : std::to_string(item.number)) + " | " +
               Cell(item.label) + " | " + Cell(item.action) + " |\n";
    return out;
}

std::string KeysBlock(const KindDescription& kind) {
    if (kind.keys.empty()) return "";
    std::string out =
        "The keys, as `velmora_input(h, 'key', x, y, name)` names them:\n\n"
        "| key | what it does |\n|---|---|\n";
    for (const KeyDescription& key : kind.keys)
        out += "| " + Code(key.key) + " | " + Cell(key.action) + " |\n";
    return out;
}

}  // namespace

std::string KindBlock(const KindDescription& kind, const std::string& block) {
    if (block == "parameters") return ParametersBlock(kind);
    if (block == "channels") return ChannelsBlock(kind);
    if (block == "menus") return MenusBlock(kind);
    if (block == "keys") return KeysBlock(kind);
    return "";
}

std::string KindPictureTable() {
    // Three kinds a row: the first picture of each page, then its key and
    // summary.
    std::string out = "|   |   |   |\n|---|---|---|\n";
    const auto kinds = KindDescriptions();
    for (std::size_t row = 0; row < kinds.size(); row += 3) {
        std::string pictures = "|", names = "|";
        for (std::size_t i = row; i < row + 3; ++i) {
            if (i >= kinds.size()) {
                pictures += "   |";
                names += "   |";
                continue;
            }
            const std::string key = kinds[i].key;
            pictures += " <a href=\"instruments/" + key + ".md\"><img src=\"instruments/img/" +
                        key + "-1.png\" width=\"200\" alt=\"" + key + "\"></a> |";
            names +=
                " [`" + key + "`](instruments/" + key + ".md): " + Cell(kinds[i].summary) + " |";
        }
        out += pictures + "\n" + names + "\n";
    }
    return out;
}

std::string KindSummaryTable() {
    std::string out = "| type | what it is |\n|---|---|\n";
    for (const KindDescription& kind : KindDescriptions())
        out += "| [`" + std::string(kind.key) + "`](doc/instruments/" + kind.key + ".md) | " +
               Cell(kind.summary) + " |\n";
    return out;
}

std::string CommandKindTable() {
    std::string out = "| kind | its command runs |\n|---|---|\n";
    for (const KindDescription& kind : KindDescriptions())
        if (kind.command)
            out += "| [`" + std::string(kind.key) + "`](instruments/" + kind.key + ".md) | " +
                   Cell(kind.command) + " |\n";
    return out;
}

std::string HelpKindList() {
    std::size_t width = 0;
    for (const KindDescription& kind : KindDescriptions())
        width = std::max(width, std::strlen(kind.key));
    std::string out;
    for (const KindDescription& kind : KindDescriptions()) {
        std::string line = std::string("%     ") + kind.key;
        line.append(width + 2 - std::strlen(kind.key), ' ');
        out += line + kind.summary + "\n";
    }
    return out;
}

std::string RegenerateBlocks(const std::string& file, const std::string& text,
                             const KindDescription* kind, std::vector<std::string>& problems) {
    std::string out;
    std::vector<std::string> seen;
    std::size_t at = 0;
    for (;;) {
        const std::size_t begin = text.find(kBegin, at);
        if (begin == std::string::npos) break;
        const std::size_t nameAt = begin + std::strlen(kBegin);
        const std::size_t nameEnd = text.find(kBeginEnd, nameAt);
        const std::size_t end = nameEnd == std::string::npos ? nameEnd : text.find(kEnd, nameEnd);
        if (end == std::string::npos) {
            problems.push_back(file + ": a block marker without its end");
            return text;
        }
        const std::string name = text.substr(nameAt, nameEnd - nameAt);
        std::string made;
        if (name == "kind table")
            made = KindPictureTable();
        else if (name == "kind summary")
            made = KindSummaryTable();
        else if (name == "command kinds")
            made = CommandKindTable();
        else if (kind)
            made = KindBlock(*kind, name);
        bool known = name == "kind table" || name == "kind summary" || name == "command kinds";
        for (const char* block : kBlocks) known = known || (kind && name == block);
        if (!known) problems.push_back(file + ": no block '" + name + "' is made");
        if (known && made.empty())
            problems.push_back(file + ": block '" + name + "', but " + kind->key + " has none");
        seen.push_back(name);
        const std::size_t contentAt = nameEnd + std::strlen(kBeginEnd);
        out += text.substr(at, contentAt - at);
        out += "\n" + made;
        out += kEnd;
        at = end + std::strlen(kEnd);
    }
    out += text.substr(at);
    if (kind)
        for (const char* block : kBlocks) {
            bool present = false;
            for (const std::string& name : seen) present = present || name == block;
            if (!present && !KindBlock(*kind, block).empty())
                problems.push_back(file + ": no block '" + block + "' (" + kind->key +
                                   " has one: add \"" + kBegin + block + kBeginEnd + "\" and \"" +
                                   kEnd + "\")");
        }
    return out;
}

std::string RegenerateHelp(const std::string& file, const std::string& text,
                           std::vector<std::string>& problems) {
    // The list follows the line that introduces it and ends at the first
    // line that is only "%".
    const std::string intro = "prints the page of one):\n";
    const std::size_t begin = text.find(intro);
    if (begin == std::string::npos) {
        problems.push_back(file + ": no list of kinds (after '" +
                           intro.substr(0, intro.size() - 1) + "')");
        return text;
    }
    const std::size_t listAt = begin + intro.size();
    const std::size_t end = text.find("%\n", listAt);
    if (end == std::string::npos) {
        problems.push_back(file + ": the list of kinds does not end");
        return text;
    }
    return text.substr(0, listAt) + HelpKindList() + text.substr(end);
}
