// The Windows module's type library is built by widl from
// windows/res/velmora.idl; the Linux module describes the same library as
// data. The two must describe the same ids, methods, dispatch ids and
// parameters, so that a script finds the same interface on both.
#include <gtest/gtest.h>
#include <strings.h>

#include <fstream>
#include <regex>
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

// "{...}" of a uuid(...) attribute as the registry writes it.
std::string Braced(const std::string& uuid) {
    std::string out = "{" + uuid + "}";
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

const char* TypeName(win::VARTYPE vt) {
    return vt == win::VT_I4     ? "long"
           : vt == win::VT_R8   ? "double"
           : vt == win::VT_BSTR ? "BSTR"
                                : "?";
}

// The body of the named dispinterface, and its uuid and help string.
struct IdlInterface {
    std::string uuid, helpString, body;
};
IdlInterface FindInterface(const std::string& idl, const std::string& name) {
    std::smatch m;
    std::regex re(
        "\\[uuid\\(([0-9A-Fa-f-]+)\\),\\s*helpstring\\(\"([^\"]*)\"\\)[^\\]]*\\]\\s*"
        "dispinterface " +
        name + "\\s*\\{([^}]*)\\}");
    if (!std::regex_search(idl, m, re)) return {};
    return {m[1], m[2], m[3]};
}

}  // namespace

TEST(TypeLibraryIdl, DescribesTheLibraryAsTheModuleDoes) {
    const std::string idl = ReadIdl();
    ASSERT_FALSE(idl.empty()) << "windows/res/velmora.idl cannot be read";
    const win::TypeLibDesc& lib = GetVelmoraTypeLib();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        idl, m,
        std::regex("\\[uuid\\(([0-9A-Fa-f-]+)\\), version\\((\\d+)\\.(\\d+)\\),\\s*"
                   "helpstring\\(\"([^\"]*)\"\\), helpfile\\(\"([^\"]*)\"\\)[^\\]]*\\]\\s*"
                   "library (\\w+)")));
    EXPECT_EQ(Braced(m[1]), win::StringFromGUID(lib.libid));
    EXPECT_EQ(std::stoi(m[2]), lib.major);
    EXPECT_EQ(std::stoi(m[3]), lib.minor);
    EXPECT_EQ(m[4], lib.helpString);
    EXPECT_EQ(m[5], lib.helpFile);
    EXPECT_EQ(m[6], lib.name);
    ASSERT_EQ(lib.coclasses.size(), 1u);
    ASSERT_TRUE(std::regex_search(
        idl, m,
        std::regex("\\[uuid\\(([0-9A-Fa-f-]+)\\), helpstring\\(\"([^\"]*)\"\\)[^\\]]*\\]\\s*"
                   "coclass (\\w+)")));
    EXPECT_EQ(Braced(m[1]), win::StringFromGUID(lib.coclasses[0].clsid));
    EXPECT_EQ(m[2], lib.coclasses[0].helpString);
    EXPECT_EQ(m[3], lib.coclasses[0].name);
}

TEST(TypeLibraryIdl, DescribesEveryMethodWithItsDispatchIdAndParameters) {
    const std::string idl = ReadIdl();
    const win::TypeLibDesc& lib = GetVelmoraTypeLib();
    ASSERT_EQ(lib.interfaces.size(), 2u);
    for (const win::InterfaceDesc& i : lib.interfaces) {
        SCOPED_TRACE(i.name);
        IdlInterface found = FindInterface(idl, i.name);
        ASSERT_FALSE(found.uuid.empty()) << "no dispinterface " << i.name;
        EXPECT_EQ(Braced(found.uuid), win::StringFromGUID(i.iid));
        EXPECT_EQ(found.helpString, i.helpString);
        std::regex method("\\[id\\((\\d+)\\)\\]\\s*(\\w+)\\s+(\\w+)\\(([^)]*)\\);");
        std::size_t count = 0;
        for (std::sregex_iterator it(found.body.begin(), found.body.end(), method), end; it != end;
             ++it, ++count) {
            const std::smatch& f = *it;
            const win::FuncDesc* desc = i.FindFunc(std::stoi(f[1]));
            ASSERT_NE(desc, nullptr) << "dispatch id " << f[1] << " is not the module's";
            EXPECT_EQ(f[3], desc->name);
            EXPECT_EQ(f[2], TypeName(desc->result)) << desc->name;
            std::string params = f[4], expected;
            for (const win::ParamDesc& p : desc->params)
                expected +=
                    (expected.empty() ? "" : ", ") + std::string(TypeName(p.vt)) + " " + p.name;
            EXPECT_EQ(std::regex_replace(params, std::regex("\\s+"), " "), expected) << desc->name;
        }
        EXPECT_EQ(count, i.funcs.size());
    }
}
