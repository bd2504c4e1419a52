#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/array_pool.h"
#include "control/about_dialog.h"
#include "control_fixture.h"
#include "platform/ole/typeinfo.h"

namespace {

using namespace win;

TEST_F(ControlTest, ValuesRoundTripThroughTheDispatchInterface) {
    CreateControl();
    ASSERT_EQ(AddIC("LED", 12), S_OK);
    VARIANT r;
    ASSERT_EQ(Call("setICValue", {N(12), N(1), N(40)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 0);
    ASSERT_EQ(Call("getICValue", {N(12), N(1)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_R8);
    EXPECT_EQ(r.dblVal, 40.0);
    // No IC of id 99: the channel comes back; a channel the IC lacks likewise.
    ASSERT_EQ(Call("getICValue", {N(99), N(3)}, &r), S_OK);
    EXPECT_EQ(r.dblVal, 3.0);
    ASSERT_EQ(Call("getICValue", {N(12), N(7)}, &r), S_OK);
    EXPECT_EQ(r.dblVal, 7.0);
}

TEST_F(ControlTest, StringsWithoutAnAnsweringICComeBackFromTheBlock) {
    CreateControl();
    AddIC("LED", 12);
    VARIANT r;
    ASSERT_EQ(Call("setICString", {N(12), N(0), S("kept text")}, &r), S_OK);
    EXPECT_EQ(r.lVal, 0);
    ASSERT_EQ(Call("getICString", {N(99), N(0)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_BSTR);
    EXPECT_EQ(r.bstrVal, "kept text");
    std::string huge(20000, 'h');
    ASSERT_EQ(Call("setICString", {N(12), N(0), S(huge.c_str())}, &r), S_OK);
    ASSERT_EQ(Call("getICString", {N(12), N(0)}, &r), S_OK);
    EXPECT_EQ(r.bstrVal.size(), kCommandTextSize - 1);
}

TEST_F(ControlTest, EverySetterRepaintsEveryListedICInListOrder) {
    CreateControl();
    AddIC("LED", 3, "0,0,20,20");
    AddIC("NoSuchKey", 7);
    AddIC("LED", 5, "30,0,20,20");
    EXPECT_EQ(ctrl_->m_nICCount, 3);
    CTestValueIC::refreshed.clear();
    Call("setICValue", {N(3), N(0), N(1)});
    EXPECT_EQ(CTestValueIC::refreshed, (std::vector<int>{3, 5}));
    CTestValueIC::refreshed.clear();
    Call("getICValue", {N(3), N(0)});  // getters do not repaint
    EXPECT_TRUE(CTestValueIC::refreshed.empty());
    Call("setICString", {N(5), N(0), S("x")});
    EXPECT_EQ(CTestValueIC::refreshed, (std::vector<int>{3, 5}));
}

TEST_F(ControlTest, TheIdListStopsAt512) {
    CreateControl();
    for (int id = 1; id <= kMaxICCount; ++id)
        ASSERT_EQ(ctrl_->addIC2Container("Nothing", id, "", "", "", "", "", "", "", ""), 0);
    EXPECT_EQ(ctrl_->addIC2Container("LED", 600, "0,0,5,5", "", "", "", "", "", "", ""), 0);
    EXPECT_EQ(ctrl_->m_nICCount, kMaxICCount);
    EXPECT_EQ(GetDlgItem(ctrl_->m_hWnd, 600), nullptr);  // not created either
}

TEST_F(ControlTest, ArrayMethodsMoveNumbersBetweenTheWorkspaceAndThePool) {
    CreateControl();
    AddIC("LED", 12);
    // The value IC serves no array command: getICArraySize reads pool slot m.
    std::vector<double> three = {1, 2, 3};
    CopyToArraySlot(9, 3, three.data(), 0.5, 2.0);
    VARIANT r;
    ASSERT_EQ(Call("getICArraySize", {N(12), N(9)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 3);
    ASSERT_EQ(Call("getICArrayDT", {N(12), N(9)}, &r), S_OK);
    EXPECT_EQ(r.dblVal, 0.5);
    ASSERT_EQ(Call("getICArrayX0", {N(12), N(9)}, &r), S_OK);
    EXPECT_EQ(r.dblVal, 2.0);
    host.SetRowVector("y", {0, 0, 0, 0});
    ASSERT_EQ(Call("getICArray", {N(12), N(9), N(4), S("y")}, &r), S_OK);
    EXPECT_EQ(host.FindVariable("y")->data, (std::vector<double>{1, 2, 3, 0}));
    host.SetRowVector("z", {7, 7});
    ASSERT_EQ(Call("setICArray", {N(12), N(9), N(2), S("z"), N(1), N(0)}, &r), S_OK);
    EXPECT_EQ(GetArraySlotCount(9), 3);  // nobody answered: slot 9 is left alone
    FreeArraySlot(9);
}

TEST_F(ControlTest, DispatchArgumentErrorsAreReportedNotCalled) {
    CreateControl();
    VARIANT r = VARIANT::FromI4(-5);
    EXPECT_EQ(Call("getICValue", {N(1)}, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call("getICValue", {S("1"), N(0)}, &r), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr_, 0u);
    EXPECT_EQ(excep_.description, "getICValue: argument 1 (id) must be a number, not BSTR");
    EXPECT_EQ(Call("setICString", {N(1), N(0), N(5)}, &r), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr_, 2u);
    EXPECT_EQ(Call("setICValue", {N(1e10), N(0), N(1)}, &r), DISP_E_OVERFLOW);
    EXPECT_EQ(Call("setICValue", {N(std::nan("")), N(0), N(1)}, &r), DISP_E_OVERFLOW);
    EXPECT_EQ(Call("noSuchMethod", {}, &r), DISP_E_UNKNOWNNAME);
    DISPPARAMS none{};
    EXPECT_EQ(dispatch_->Invoke(11, &none, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(r.lVal, -5);
    // Names ignore case; a real id rounds half to even.
    ASSERT_EQ(AddIC("LED", 2), S_OK);
    Call("SETICVALUE", {N(2.5), N(0), N(8)});
    ASSERT_EQ(Call("getICValue", {N(2), N(0)}, &r), S_OK);
    EXPECT_EQ(r.dblVal, 8.0);
}

TEST_F(ControlTest, TypeInformationAgreesWithTheDispatchMap) {
    CreateControl();
    UINT count = 0;
    ASSERT_EQ(dispatch_->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(dispatch_->GetTypeInfo(0, 0, &info), S_OK);
    EXPECT_STREQ(info->name, "_DVelmora");
    EXPECT_EQ(info->flags, TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE);
    const DispatchMap& map = ctrl_->GetDispatchMap();
    ASSERT_EQ(info->funcs.size(), 10u);
    ASSERT_EQ(map.size(), 10u);
    const char* names[] = {"addIC2Container", "getICValue",     "setICValue",   "getICString",
                           "setICString",     "getICArraySize", "getICArrayX0", "getICArrayDT",
                           "getICArray",      "setICArray"};
    for (int i = 0; i < 10; ++i) {
        const FuncDesc& f = info->funcs[i];
        EXPECT_EQ(f.memid, i + 1);
        EXPECT_STREQ(f.name, names[i]);
        EXPECT_EQ(map[i].memid, f.memid);
        EXPECT_STREQ(map[i].name, f.name);
        EXPECT_EQ(map[i].result, f.result) << f.name;
        ASSERT_EQ(map[i].params.size(), f.params.size()) << f.name;
        for (std::size_t p = 0; p < f.params.size(); ++p)
            EXPECT_EQ(map[i].params[p], f.params[p].vt);
    }
    ITypeLib* lib = nullptr;
    ASSERT_EQ(ctrl_->GetTypeLib(0, &lib), S_OK);
    EXPECT_STREQ(lib->name, "VELMORALib");
    EXPECT_EQ(lib->major, 1);
    EXPECT_EQ(lib->minor, 0);
    ASSERT_EQ(lib->coclasses.size(), 1u);
    EXPECT_EQ(lib->coclasses[0].defaultInterface, DIID__DVelmora);
    EXPECT_EQ(lib->coclasses[0].defaultSource, DIID__DVelmoraEvents);
    EXPECT_TRUE(lib->FindInterface(DIID__DVelmoraEvents)->funcs.empty());
}

TEST_F(ControlTest, ObjectIdentityAndModuleLifetime) {
    CreateControl();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    void* p = nullptr;
    ASSERT_EQ(dispatch_->QueryInterface(IID_IOleObject, &p), S_OK);
    IOleObject* ole = static_cast<IOleObject*>(p);
    DWORD status = 0;
    ole->GetMiscStatus(DVASPECT_CONTENT, &status);
    EXPECT_EQ(status, 0x20191u);
    std::string type;
    ole->GetUserType(&type);
    EXPECT_EQ(type, "Velmora Control");
    CLSID clsid;
    ole->GetUserClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_Velmora);
    ole->Release();
    ASSERT_EQ(dispatch_->QueryInterface(IID_ISpecifyPropertyPages, &p), S_OK);
    std::vector<CLSID> pages;
    static_cast<ISpecifyPropertyPages*>(p)->GetPages(&pages);
    static_cast<ISpecifyPropertyPages*>(p)->Release();
    EXPECT_EQ(pages, std::vector<CLSID>{CLSID_VelmoraPropPage});
    HWND window = ctrl_->m_hWnd;
    AddIC("LED", 4);
    HWND ic = GetDlgItem(window, 4);
    ASSERT_NE(ic, nullptr);
    ReleaseControl();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(ic));
    EXPECT_EQ(CTestValueIC::alive, 0);  // each IC went with its window
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ControlTest, ASavedAndReloadedControlHasNoICs) {
    CreateControl();
    AddIC("LED", 4);
    void* p = nullptr;
    ASSERT_EQ(dispatch_->QueryInterface(IID_IPersistStreamInit, &p), S_OK);
    std::string saved;
    static_cast<IPersistStreamInit*>(p)->Save(&saved);
    static_cast<IPersistStreamInit*>(p)->Release();
    EXPECT_EQ(saved, "VELMORA-STATE version=00010000\n");
    ReleaseControl();
    CreateControl();
    ASSERT_EQ(dispatch_->QueryInterface(IID_IPersistStreamInit, &p), S_OK);
    EXPECT_EQ(static_cast<IPersistStreamInit*>(p)->Load(saved), S_OK);
    EXPECT_EQ(static_cast<IPersistStreamInit*>(p)->Load("garbage"), E_FAIL);
    static_cast<IPersistStreamInit*>(p)->Release();
    EXPECT_EQ(ctrl_->m_nICCount, 0);
    EXPECT_EQ(GetDlgItem(ctrl_->m_hWnd, 4), nullptr);
}

// ---- About corner ------------------------------------------------------------------

struct CornerCase {
    int x, y, height;
    bool hit;
};

class AboutCorner : public ::testing::TestWithParam<CornerCase> {};

TEST_P(AboutCorner, BottomLeftTwentyByNineteen) {
    const CornerCase& c = GetParam();
    EXPECT_EQ(IsInAboutCorner(c.x, c.y, c.height), c.hit) << c.x << "," << c.y;
    std::vector<std::string> calls;
    HandleControlLButtonDown(
        c.x, c.y, [&] { return c.height; }, [&] { calls.push_back("about"); },
        [&] { calls.push_back("base"); });
    std::vector<std::string> expected =
        c.hit ? std::vector<std::string>{"about", "base"} : std::vector<std::string>{"base"};
    EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AboutCorner,
    ::testing::Values(CornerCase{5, 195, 200, true}, CornerCase{20, 195, 200, false},
                      CornerCase{5, 180, 200, false}, CornerCase{19, 181, 200, true},
                      CornerCase{0, 199, 200, true}, CornerCase{-3, 190, 200, true},
                      CornerCase{5, 5, 10, true}, CornerCase{5, 0, -2147483647 - 1, true}));

TEST_F(ControlTest, AClickInTheCornerOfTheWindowOpensTheAboutBox) {
    CreateControl(40, 30, 300, 200);
    RECT rc;
    GetWindowRect(ctrl_->m_hWnd, &rc);
    int H = rc.bottom - rc.top;
    display.QueueDialogAnswer(IDOK);
    display.Click(rc.left + 20, rc.top + H - 5);  // just outside
    display.Click(rc.left + 5, rc.top + H - 20);
    EXPECT_EQ(display.PendingAnswers(), 1u);
    display.Click(rc.left + 5, rc.top + H - 5);
    EXPECT_EQ(display.PendingAnswers(), 0u);  // the About box took the answer
}

TEST_F(ControlTest, ARightClickOnAnICOpensTheAboutBox) {
    CreateControl(40, 30, 300, 200);
    AddIC("LED", 12, "100,100,40,30");
    RECT rc;
    GetWindowRect(GetDlgItem(ctrl_->m_hWnd, 12), &rc);
    display.QueueDialogAnswer(IDOK);
    display.RightClick(rc.left + 5, rc.top + 5);
    EXPECT_EQ(display.PendingAnswers(), 0u);
}

}  // namespace
