// The Windows module's type library is built by widl from
// windows/res/velmora.idl; the Linux module describes the same library as
// data. The two must describe the same ids, methods, dispatch ids and
// parameters, so that a script finds the same interface on both.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "control/module_resources.h"
#include "platform/ole/guid.h"

namespace {

std::string ReadIdl() {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/windows/res/velmora.idl");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of white space as one blank, none at either end.
std::string Squeeze(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// One declaration of the IDL: "keyword name", its [attributes] and its
// { body }.
struct Declaration {
    std::string attributes, body;
    bool found = false;
};
Declaration Find(const std::string& idl, const std::string& keyword, const std::string& name) {
    Declaration d;
    // The first occurrence outside a comment.
    std::size_t at = idl.find(keyword + " " + name);
    while (at != std::string::npos) {
        std::size_t line = idl.rfind('\n', at);
        line = line == std::string::npos ? 0 : line;
        if (idl.substr(line, at - line).find("//") == std::string::npos) break;
        at = idl.find(keyword + " " + name, at + 1);
    }
    if (at == std::string::npos) return d;
    std::size_t close = idl.rfind(']', at), open = idl.rfind('[', close);
    std::size_t begin = idl.find('{', at), end = idl.find('}', begin);
    if (close == std::string::npos || open == std::string::npos || end == std::string::npos)
        return d;
    d.attributes = idl.substr(open + 1, close - open - 1);
    d.body = idl.substr(begin + 1, end - begin - 1);
    d.found = true;
    return d;
}

// The text inside name(...) of an attribute list, without quotes.
std::string Attribute(const std::string& attributes, const std::string& name) {
    std::size_t at = attributes.find(name + "(");
    if (at == std::string::npos) return "";
    std::size_t begin = at + name.size() + 1, end = attributes.find(')', begin);
    std::string value = attributes.substr(begin, end - begin);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

std::string Braced(std::string uuid) {
    for (char& c : uuid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "{" + uuid + "}";
}

const char* TypeName(win::VARTYPE vt) {
    return vt == win::VT_I4     ? "long"
           : vt == win::VT_R8   ? "double"
           : vt == win::VT_BSTR ? "BSTR"
                                : "?";
}

}  // namespace

TEST(TypeLibraryIdl, DescribesTheLibraryAsTheModuleDoes) {
    const std::string idl = ReadIdl();
    ASSERT_FALSE(idl.empty()) << "windows/res/velmora.idl cannot be read";
    const win::TypeLibDesc& lib = GetVelmoraTypeLib();
    Declaration library = Find(idl, "library", lib.name);
    ASSERT_TRUE(library.found) << "no library " << lib.name;
    EXPECT_EQ(Braced(Attribute(library.attributes, "uuid")), win::StringFromGUID(lib.libid));
    EXPECT_EQ(Attribute(library.attributes, "version"),
              std::to_string(lib.major) + "." + std::to_string(lib.minor));
    EXPECT_EQ(Attribute(library.attributes, "helpstring"), lib.helpString);
    EXPECT_EQ(Attribute(library.attributes, "helpfile"), lib.helpFile);
    ASSERT_EQ(lib.coclasses.size(), 1u);
    Declaration coclass = Find(idl, "coclass", lib.coclasses[0].name);
    ASSERT_TRUE(coclass.found) << "no coclass " << lib.coclasses[0].name;
    EXPECT_EQ(Braced(Attribute(coclass.attributes, "uuid")),
              win::StringFromGUID(lib.coclasses[0].clsid));
    EXPECT_EQ(Attribute(coclass.attributes, "helpstring"), lib.coclasses[0].helpString);
}

TEST(TypeLibraryIdl, DescribesEveryMethodWithItsDispatchIdAndParameters) {
    const std::string idl = ReadIdl();
    const win::TypeLibDesc& lib = GetVelmoraTypeLib();
    ASSERT_EQ(lib.interfaces.size(), 2u);
    for (const win::InterfaceDesc& i : lib.interfaces) {
        SCOPED_TRACE(i.name);
        Declaration found = Find(idl, "dispinterface", std::string(i.name) + "\n");
        ASSERT_TRUE(found.found) << "no dispinterface " << i.name;
        EXPECT_EQ(Braced(Attribute(found.attributes, "uuid")), win::StringFromGUID(i.iid));
        EXPECT_EQ(Attribute(found.attributes, "helpstring"), i.helpString);
        std::size_t count = 0;
        std::stringstream methods(found.body);
        std::string method;
        while (std::getline(methods, method, ';')) {
            std::size_t id = method.find("[id(");
            if (id == std::string::npos) continue;
            ++count;
            const win::FuncDesc* desc = i.FindFunc(std::stoi(method.substr(id + 4)));
            ASSERT_NE(desc, nullptr) << "a dispatch id that is not the module's: " << method;
            // "type name(params)" after the attributes.
            std::string rest = Squeeze(method.substr(method.find(']', id) + 1));
            std::string params;
            for (const win::ParamDesc& p : desc->params)
                params += (params.empty() ? "" : ", ") + std::string(TypeName(p.vt)) + " " + p.name;
            EXPECT_EQ(rest,
                      std::string(TypeName(desc->result)) + " " + desc->name + "(" + params + ")");
        }
        EXPECT_EQ(count, i.funcs.size());
    }
}
