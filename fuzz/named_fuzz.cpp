// The named-property layer's part in the control, driven by the fuzzer's
// bytes: kinds picked from their description (and names that are none),
// property names looked up as the hosts look them up (any case, near
// misses, bytes), parameter strings written from the fields' types with
// values at and past their bounds, instruments made, made again in place,
// moved anywhere, hidden, shown, removed, and their arrays read and written
// as numbers of any length. What a lookup or an operation answers must
// agree with what stands on the panel; the control must survive and answer.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "container/dispatch_methods.h"
#include "container/ic_factory.h"
#include "container/instrument_ops.h"
#include "container/kind_description.h"
#include "control/instrument_requests.h"
#include "fuzz_input.h"
#include "fuzz_panel.h"

namespace {

constexpr int kIds = 6;
constexpr int kMaxOperations = 48;

// A property name: one of the kind's, in another case or one letter off,
// or bytes.
std::string PickName(const KindDescription& kind, FuzzInput& in) {
    std::string name;
    const int params = static_cast<int>(kind.parameters.size());
    if (params > 0 && in.Pick(4) != 0) {
        const ParameterDescription& p = kind.parameters[static_cast<std::size_t>(in.Pick(params))];
        if (!p.fields.empty())
            name =
                p.fields[static_cast<std::size_t>(in.Pick(static_cast<int>(p.fields.size())))].name;
    }
    switch (in.Pick(4)) {
        case 0:
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        case 1:
            if (!name.empty())
                name[static_cast<std::size_t>(in.Pick(static_cast<int>(name.size())))] ^= 1;
            break;
        case 2:
            name = in.Text();
            break;
        default:
            break;
    }
    return name;
}

// Looks the name up and checks the answer: a field whose name matches
// ignoring case, or none when no field of the kind is so named.
void CheckLookup(const KindDescription& kind, const std::string& name) {
    const FieldPlace place = FindKindField(kind, name.c_str());
    bool exists = false;
    for (const ParameterDescription& p : kind.parameters)
        for (const FieldDescription& f : p.fields) {
            if (name.size() != std::char_traits<char>::length(f.name)) continue;
            bool same = true;
            for (std::size_t i = 0; i < name.size(); ++i)
                same = same && std::tolower(static_cast<unsigned char>(name[i])) ==
                                   std::tolower(static_cast<unsigned char>(f.name[i]));
            exists = exists || same;
        }
    if (exists != (place.parameter >= 0)) std::abort();
    if (place.parameter >= 0) {
        if (place.parameter >= static_cast<int>(kind.parameters.size())) std::abort();
        const ParameterDescription& p = kind.parameters[static_cast<std::size_t>(place.parameter)];
        if (place.field < 0 || place.field >= static_cast<int>(p.fields.size())) std::abort();
        if (place.description != &p.fields[static_cast<std::size_t>(place.field)]) std::abort();
    }
}

// A value for the field as the layers write it: inside its bounds mostly,
// at them or past them sometimes.
std::string FieldText(const FieldDescription& f, FuzzInput& in) {
    char number[64];
    switch (f.type) {
        case FieldType::kText:
        case FieldType::kTextList: {
            std::string s = in.Text();
            if (f.type == FieldType::kTextList && in.Pick(2))
                for (char& c : s)
                    if (c == ',' || c == '#') c = f.separator;
            return s;
        }
        case FieldType::kNumber: {
            double v = in.Value();
            if (in.Pick(3) && std::isfinite(f.min) && std::isfinite(f.max) && std::isfinite(v))
                v = f.min + std::fmod(std::fabs(v), f.max - f.min + 1);
            std::snprintf(number, sizeof number, "%.17g", v);
            return number;
        }
        default: {
            long long v = in.Int16();
            if (in.Pick(4) == 0) v = in.Pick(2) ? 2147483647LL : -2147483648LL;
            if (in.Pick(3) && std::isfinite(f.min) && std::isfinite(f.max) && f.max >= f.min)
                v = static_cast<long long>(f.min) +
                    (v < 0 ? -v : v) % (static_cast<long long>(f.max - f.min) + 1);
            if (!f.choices.empty() && in.Pick(2))
                v = f.choices[static_cast<std::size_t>(in.Pick(static_cast<int>(f.choices.size())))]
                        .value;
            std::snprintf(number, sizeof number, "%lld", v);
            return number;
        }
    }
}

// The parameter strings of an instrument, every field written out, as
// velmora_add and h.add write them.
std::vector<std::string> Strings(const KindDescription& kind, FuzzInput& in) {
    std::vector<std::string> strings;
    for (const ParameterDescription& p : kind.parameters) {
        std::string s;
        for (std::size_t i = 0; i < p.fields.size(); ++i) {
            if (i) s += ',';
            s += FieldText(p.fields[i], in);
        }
        strings.push_back(s);
    }
    strings.resize(kParameterCount);
    return strings;
}

int Request(Panel& panel, VelmoraInstrumentRequest r) {
    if (!SendInstrumentRequest(panel.container(), r)) std::abort();
    return r.result;
}

VelmoraInstrumentRequest Op(InstrumentOperation op, int id) {
    VelmoraInstrumentRequest r;
    r.operation = op;
    r.id = id;
    return r;
}

bool Stands(Panel& panel, int id) {
    return Request(panel, Op(InstrumentOperation::kStands, id)) != 0;
}

void Add(Panel& panel, const KindDescription& kind, int id, const std::vector<std::string>& p) {
    panel.ctrl().addIC2Container(kind.key, id, p[0].c_str(), p[1].c_str(), p[2].c_str(),
                                 p[3].c_str(), p[4].c_str(), p[5].c_str(), p[6].c_str(),
                                 p[7].c_str());
}

void Operate(Panel& panel, FuzzInput& in, std::vector<const KindDescription*>& kinds) {
    const auto all = KindDescriptions();
    const int id = 1 + in.Pick(kIds);
    const KindDescription* kind = kinds[static_cast<std::size_t>(id)];
    switch (in.Pick(8)) {
        case 0: {  // a kind by a key in any case, or a key that names none
            std::string key =
                in.Pick(4) ? all[static_cast<std::size_t>(in.Pick(kKindCount))].key : in.Text();
            if (in.Pick(2))
                for (char& c : key)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const KindDescription* found = FindKindDescription(key.c_str());
            if (!found || Stands(panel, id)) return;  // the layers refuse both
            Add(panel, *found, id, Strings(*found, in));
            if (!Stands(panel, id)) return;  // a panel too small for it: nothing made
            kinds[static_cast<std::size_t>(id)] = found;
            return;
        }
        case 1:  // a property by name
            if (kind) CheckLookup(*kind, PickName(*kind, in));
            return;
        case 2: {  // a creation field set: the instrument made again in place
            if (!kind || !Stands(panel, id)) return;
            const double value = panel.ctrl().getICValue(id, 0);
            if (Request(panel, Op(InstrumentOperation::kRemove, id)) != 1) std::abort();
            if (Stands(panel, id)) std::abort();
            Add(panel, *kind, id, Strings(*kind, in));
            panel.ctrl().setICValue(id, 0, value);
            return;
        }
        case 3: {  // a move anywhere
            VelmoraInstrumentRequest r = Op(InstrumentOperation::kMove, id);
            r.x = in.Pick(4) ? in.Int16() : (in.Pick(2) ? 2147483647 : -(1 << 25));
            r.y = in.Int16();
            const bool stands = Stands(panel, id);
            const bool near = std::abs(static_cast<long long>(r.x)) <= kMaxICMovePosition &&
                              std::abs(static_cast<long long>(r.y)) <= kMaxICMovePosition;
            if (Request(panel, r) != (stands && near ? 1 : 0)) std::abort();
            return;
        }
        case 4: {  // hidden or shown
            VelmoraInstrumentRequest r = Op(InstrumentOperation::kShow, id);
            r.visible = in.Pick(2) != 0;
            const bool stands = Stands(panel, id);
            if (Request(panel, r) != (stands ? 1 : 0)) std::abort();
            if (stands && (Request(panel, Op(InstrumentOperation::kVisible, id)) != 0) != r.visible)
                std::abort();
            return;
        }
        case 5: {  // removed
            const bool stands = Stands(panel, id);
            if (Request(panel, Op(InstrumentOperation::kRemove, id)) != (stands ? 1 : 0))
                std::abort();
            if (Stands(panel, id)) std::abort();
            kinds[static_cast<std::size_t>(id)] = nullptr;
            return;
        }
        case 6: {  // samples written as numbers
            int len = in.Pick(8) ? in.Pick(300) : (in.Pick(2) ? 0 : kMaxArrayLength + 1);
            std::vector<double> values(static_cast<std::size_t>(len > 4096 ? 1 : len));
            for (double& v : values) v = in.Value();
            VelmoraInstrumentRequest r = Op(InstrumentOperation::kWriteArray, id);
            r.m = in.Pick(3);
            r.len = len;
            r.in = values.data();
            r.dt = in.Value();
            r.x0 = in.Value();
            const int taken = Request(panel, r);
            if (taken && (len < 1 || len > kMaxArrayLength)) std::abort();
            if (taken && panel.ctrl().getICArraySize(id, r.m) != len) std::abort();
            return;
        }
        default: {  // samples read as numbers
            VelmoraInstrumentRequest r = Op(InstrumentOperation::kReadArray, id);
            r.m = in.Pick(3);
            std::vector<double> out(static_cast<std::size_t>(in.Pick(64)));
            r.len = static_cast<int>(out.size());
            r.out = out.data();
            const int count = Request(panel, r);
            if (count >= 0 && count != panel.ctrl().getICArraySize(id, r.m)) std::abort();
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    Panel panel;
    std::vector<const KindDescription*> kinds(kIds + 1, nullptr);
    for (int i = 0; i < kMaxOperations && !in.Done(); ++i) Operate(panel, in, kinds);
    // The control still answers.
    panel.ctrl().addIC2Container("LED", 99, "0,0,100,40", "0,10,4,1", "0", "", "", "", "", "");
    panel.ctrl().setICValue(99, 0, 7);
    if (panel.ctrl().getICValue(99, 0) != 7.0) std::abort();
    return 0;
}
