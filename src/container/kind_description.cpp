#include "container/kind_description.h"

#include <cmath>
#include <cstdio>

#include "container/codecs.h"

const char* FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::kNumber:
            return "number";
        case FieldType::kInteger:
            return "integer";
        case FieldType::kBoolean:
            return "boolean";
        case FieldType::kColour:
            return "colour";
        case FieldType::kChoice:
            return "choice";
        case FieldType::kText:
            return "text";
        case FieldType::kTextList:
            return "text list";
    }
    return "?";
}

const char* ParameterCodecName(ParameterCodec codec) {
    switch (codec) {
        case ParameterCodec::kIntegers:
            return "integers";
        case ParameterCodec::kNumbers:
            return "numbers";
        case ParameterCodec::kText:
            return "text";
        case ParameterCodec::kTextList:
            return "text list";
    }
    return "?";
}

const char* ChannelMethodName(ChannelMethod method) {
    switch (method) {
        case ChannelMethod::kGetValue:
            return "getICValue";
        case ChannelMethod::kSetValue:
            return "setICValue";
        case ChannelMethod::kGetString:
            return "getICString";
        case ChannelMethod::kSetString:
            return "setICString";
        case ChannelMethod::kArray:
            return "array";
        case ChannelMethod::kSetArray:
            return "setICArray";
        case ChannelMethod::kGetArray:
            return "getICArray";
        case ChannelMethod::kArraySize:
            return "getICArraySize";
        case ChannelMethod::kArrayTiming:
            return "getICArrayDT, getICArrayX0";
    }
    return "?";
}

FieldPlace FindKindField(const KindDescription& kind, const char* name) {
    if (!name) return {};
    for (std::size_t p = 0; p < kind.parameters.size(); ++p) {
        const auto& fields = kind.parameters[p].fields;
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (MatchTypeKey(name, fields[f].name) == 0)
                return {static_cast<int>(p), static_cast<int>(f), &fields[f]};
    }
    return {};
}

std::string DefaultParameterText(const ParameterDescription& parameter) {
    std::string text;
    for (std::size_t f = 0; f < parameter.fields.size(); ++f) {
        if (f > 0) text += ',';
        text += parameter.fields[f].value;
    }
    return text;
}

namespace {

void AppendJsonString(std::string& out, const char* text) {
    if (!text) {
        out += "null";
        return;
    }
    out += '"';
    for (const char* c = text; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == '"' || u == '\\') {
            out += '\\';
            out += *c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += *c;
        }
    }
    out += '"';
}

// Bounds are whole numbers or none: JSON has no infinity, so none is null.
void AppendJsonBound(std::string& out, double bound) {
    if (!std::isfinite(bound)) {
        out += "null";
        return;
    }
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", bound);
    out += number;
}

void AppendField(std::string& out, const FieldDescription& field) {
    out += "{\"name\":";
    AppendJsonString(out, field.name);
    out += ",\"type\":";
    AppendJsonString(out, FieldTypeName(field.type));
    out += ",\"default\":";
    AppendJsonString(out, field.value);
    out += ",\"min\":";
    AppendJsonBound(out, field.min);
    out += ",\"max\":";
    AppendJsonBound(out, field.max);
    out += ",\"separator\":";
    const char separator[2] = {field.separator, '\0'};
    AppendJsonString(out, separator);
    out += ",\"choices\":[";
    for (std::size_t i = 0; i < field.choices.size(); ++i) {
        if (i > 0) out += ',';
        out += "{\"value\":" + std::to_string(field.choices[i].value) + ",\"name\":";
        AppendJsonString(out, field.choices[i].name);
        out += '}';
    }
    out += "],\"range\":";
    AppendJsonString(out, field.range);
    out += ",\"description\":";
    AppendJsonString(out, field.meaning);
    out += '}';
}

}  // namespace

std::string KindDescriptionJson(const KindDescription& kind) {
    std::string out = "{\"key\":";
    AppendJsonString(out, kind.key);
    out += ",\"summary\":";
    AppendJsonString(out, kind.summary);
    out += ",\"command\":";
    AppendJsonString(out, kind.command);
    out += ",\"parameters\":[";
    for (std::size_t p = 0; p < kind.parameters.size(); ++p) {
        const ParameterDescription& parameter = kind.parameters[p];
        if (p > 0) out += ',';
        out += "{\"name\":\"p" + std::to_string(p + 1) + "\",\"layout\":";
        AppendJsonString(out, parameter.layout);
        out += ",\"codec\":";
        AppendJsonString(out, ParameterCodecName(parameter.codec));
        out += ",\"description\":";
        AppendJsonString(out, parameter.meaning);
        out += ",\"fields\":[";
        for (std::size_t f = 0; f < parameter.fields.size(); ++f) {
            if (f > 0) out += ',';
            AppendField(out, parameter.fields[f]);
        }
        out += "]}";
    }
    out += "],\"channels\":[";
    for (std::size_t c = 0; c < kind.channels.size(); ++c) {
        if (c > 0) out += ',';
        out += "{\"method\":";
        AppendJsonString(out, ChannelMethodName(kind.channels[c].method));
        out += ",\"m\":";
        AppendJsonString(out, kind.channels[c].channel);
        out += ",\"result\":";
        AppendJsonString(out, kind.channels[c].result);
        out += '}';
    }
    out += "],\"menus\":[";
    for (std::size_t m = 0; m < kind.menus.size(); ++m) {
        if (m > 0) out += ',';
        out += "{\"menu\":";
        AppendJsonString(out, kind.menus[m].menu);
        out += ",\"number\":" + std::to_string(kind.menus[m].number) + ",\"label\":";
        AppendJsonString(out, kind.menus[m].label);
        out += ",\"action\":";
        AppendJsonString(out, kind.menus[m].action);
        out += '}';
    }
    out += "],\"example\":[";
    for (std::size_t p = 0; p < kind.parameters.size() && p < kind.example.size(); ++p) {
        if (p > 0) out += ',';
        AppendJsonString(out, kind.example[p] ? kind.example[p] : "");
    }
    out += "],\"keys\":[";
    for (std::size_t k = 0; k < kind.keys.size(); ++k) {
        if (k > 0) out += ',';
        out += "{\"key\":";
        AppendJsonString(out, kind.keys[k].key);
        out += ",\"action\":";
        AppendJsonString(out, kind.keys[k].action);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string KindDescriptionsJson() {
    std::string out = "[";
    bool first = true;
    for (const KindDescription& kind : KindDescriptions()) {
        if (!first) out += ',';
        first = false;
        out += KindDescriptionJson(kind);
    }
    out += ']';
    return out;
}
