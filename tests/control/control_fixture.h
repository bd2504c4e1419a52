// A control created the way a host creates it (by ProgID, through its class
// factory, activated in place) on the headless display, with its own
// registry file and an embedded MATLAB workspace, and a small IC class that
// answers the value commands so that every method can be watched.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/truncate.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "control/velmora_guids.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/factory.h"
#include "platform/ole/registry.h"

// A value IC for the control's tests: channels 0..2, refreshes and paints
// counted per id, the About box on the right button.
class CTestValueIC : public win::CStatic {
  public:
    static inline std::vector<int> refreshed;  // ids, in the order refreshed
    static inline int alive = 0;
    double m_channels[3] = {0, 0, 0};
    int m_id = 0;
    CTestValueIC() { ++alive; }
    ~CTestValueIC() override { --alive; }
    int CreateIC(const char* p1, const char*, const char*, win::HWND parent, int id) {
        int x, y, w, h;
        ParseIntList(p1, &x, &y, nullptr, nullptr, &w, &h);
        m_id = id;
        Create("", win::WS_CHILD | win::WS_VISIBLE, win::CRect(x, y, x + w, y + h), parent,
               static_cast<win::UINT>(id));
        return 1;
    }
    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override {
        double a, b;
        GetCommandValues(&a, &b, nullptr, nullptr);
        if (wParam == ICCMD_GETVALUE) {
            int m = TruncateToInt(a);
            if (m >= 0 && m < 3)
                SetCommandValues(m_channels[m], m_channels[m], m_channels[m], m_channels[m]);
        } else if (wParam == ICCMD_SETVALUE) {
            int m = TruncateToInt(b);
            if (m >= 0 && m < 3) m_channels[m] = a;
        } else if (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH) {
            refreshed.push_back(m_id);
        }
        return CWnd::OnCommand(wParam, 0);
    }
    void OnRButtonDown(win::UINT flags, win::CPoint pt) override {
        OnICRButtonDown(this, flags, pt);
    }
    void PostNcDestroy() override { delete this; }
};

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-control-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        win::SetRegistryFilePath((dir_ / "registry").string());
        RegisterICClass("CICLed", 3, &CreateICOfClass<CTestValueIC, 3>);
        CTestValueIC::refreshed.clear();
        SetCommandValues(0, 0, 0, 0);
        SetCommandText("");
    }
    void TearDown() override {
        ReleaseControl();
        UnregisterICClass("CICLed");
        win::SetRegistrySaveHook(nullptr);
        win::SetRegistryFilePath("");
        std::filesystem::remove_all(dir_);
    }

    // Registers the module and creates a control at (x, y, w, h) on the screen.
    void CreateControl(int x = 40, int y = 30, int w = 300, int h = 200) {
        ASSERT_EQ(DllRegisterServer(), win::S_OK);
        win::CLSID clsid;
        ASSERT_EQ(win::CLSIDFromProgID(kVelmoraCtrlProgID, &clsid), win::S_OK);
        void* object = nullptr;
        ASSERT_EQ(win::CoCreateInstance(clsid, nullptr, win::CLSCTX_INPROC_SERVER,
                                        win::IID_IDispatch, &object),
                  win::S_OK);
        dispatch_ = static_cast<win::IDispatch*>(object);
        void* ole = nullptr;
        ASSERT_EQ(dispatch_->QueryInterface(win::IID_IOleObject, &ole), win::S_OK);
        win::IOleObject* oleObject = static_cast<win::IOleObject*>(ole);
        win::RECT rc{x, y, x + w, y + h};
        ASSERT_EQ(oleObject->DoVerb(win::OLEIVERB_INPLACEACTIVATE, nullptr, &rc), win::S_OK);
        oleObject->Release();
        ctrl_ = static_cast<CVelmoraCtrl*>(
            static_cast<win::COleControl*>(static_cast<win::IDispatch*>(dispatch_)));
        ASSERT_NE(ctrl_->m_hWnd, nullptr);
    }
    void ReleaseControl() {
        if (dispatch_) dispatch_->Release();
        dispatch_ = nullptr;
        ctrl_ = nullptr;
    }
    win::HRESULT Call(const char* name, std::vector<win::VARIANT> args,
                      win::VARIANT* result = nullptr) {
        win::VARIANT ignored;
        excep_ = win::EXCEPINFO{};
        return win::InvokeByName(dispatch_, name, args, result ? result : &ignored, &excep_,
                                 &argErr_);
    }
    static win::VARIANT S(const char* text) { return win::VARIANT::FromBSTR(text); }
    static win::VARIANT N(double v) { return win::VARIANT::FromR8(v); }
    win::HRESULT AddIC(const char* key, int id, const char* p1 = "10,10,40,30") {
        return Call("addIC2Container",
                    {S(key), N(id), S(p1), S(""), S(""), S(""), S(""), S(""), S(""), S("")});
    }

    win::HeadlessDisplay display;
    EmbeddedMatlabHost host;
    ScopedMatlabHost installed{&host};
    std::filesystem::path dir_;
    win::IDispatch* dispatch_ = nullptr;
    CVelmoraCtrl* ctrl_ = nullptr;
    win::EXCEPINFO excep_;
    win::UINT argErr_ = 0;
};
