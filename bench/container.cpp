// The container's round trips on a headless control: getICValue through the
// dispatch interface (by dispatch id, command, answer; no repaint), and
// setICValue, whose cost is the full repaint of every IC in the container.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/truncate.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "control/velmora_guids.h"
#include "ics/ic_led.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/factory.h"
#include "platform/ole/registry.h"

namespace {

using namespace win;

// The cheapest IC there is: it answers the value commands and paints one
// filled rectangle, so that the figures show the container's own cost.
class CBenchIC : public CStatic {
  public:
    double m_value = 0;
    int CreateIC(const char* p1, const char*, const char*, HWND parent, int id) {
        int x, y, w, h;
        ParseIntList(p1, &x, &y, nullptr, nullptr, &w, &h);
        return Create("", WS_CHILD | WS_VISIBLE, CRect(x, y, x + w, y + h), parent,
                      static_cast<UINT>(id));
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (wParam == ICCMD_GETVALUE) SetCommandValues(m_value, m_value, m_value, m_value);
        if (wParam == ICCMD_SETVALUE) m_value = g_commandBlock.values[0];
        if (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH)
            win::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return CWnd::OnCommand(wParam, 0);
    }
    void OnPaint() override {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(0, 128, static_cast<int>(m_value) & 255));
    }
    void PostNcDestroy() override { delete this; }
};

// A registered control on the headless display with n ICs of one key.
class BenchControl {
  public:
    BenchControl(const char* key, int n) {
        dir_ =
            std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
        SetRegistryFilePath((dir_ / "registry").string());
        DllRegisterServer();
        void* object = nullptr;
        CoCreateInstance(CLSID_Velmora, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, &object);
        ole_ = static_cast<IOleObject*>(object);
        RECT rc{0, 0, 800, 600};
        ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &rc);
        void* dispatch = nullptr;
        ole_->QueryInterface(IID_IDispatch, &dispatch);
        dispatch_ = static_cast<IDispatch*>(dispatch);
        ctrl_ = static_cast<CVelmoraCtrl*>(static_cast<COleControl*>(dispatch_));
        for (int i = 0; i < n; ++i) {
            char p1[64];
            std::snprintf(p1, sizeof p1, "%d,%d,70,40", 10 + (i % 10) * 78, 10 + (i / 10) * 48);
            // An LED's p2 is colour, background, digits, alignment: 4 green
            // digits on black, right-aligned.
            ctrl_->addIC2Container(key, 100 + i, p1, "10,0,4,1", "12", "", "", "", "", "");
        }
    }
    ~BenchControl() {
        dispatch_->Release();
        ole_->Close();
        ole_->Release();
        SetRegistryFilePath("");
        std::filesystem::remove_all(dir_);
    }
    IDispatch* dispatch() { return dispatch_; }
    CVelmoraCtrl* ctrl() { return ctrl_; }

  private:
    std::filesystem::path dir_;
    IOleObject* ole_ = nullptr;
    IDispatch* dispatch_ = nullptr;
    CVelmoraCtrl* ctrl_ = nullptr;
};

void RegisterBenchIC() {
    static ICClassRegistration<CBenchIC, 3> registration("CICBenchTrivial");
    // The trivial IC takes the place of the LED row's class for the run.
    RegisterICClass("CICLed", 3, &CreateICOfClass<CBenchIC, 3>);
}

void RegisterRealLed() {
    RegisterICClass("CICLed", 3, &CreateICOfClass<CICLed, 3>);
}

void BM_GetICValueByDispatchId(benchmark::State& state) {
    HeadlessDisplay display;
    RegisterRealLed();
    BenchControl control("LED", 1);
    VARIANT args[2] = {VARIANT::FromI4(100), VARIANT::FromI4(0)};
    DISPPARAMS params{args, 2};
    VARIANT result;
    for (auto _ : state) {
        control.dispatch()->Invoke(2, &params, &result, nullptr, nullptr);
        benchmark::DoNotOptimize(result.dblVal);
    }
}
BENCHMARK(BM_GetICValueByDispatchId);

void BM_GetICValueMethod(benchmark::State& state) {
    HeadlessDisplay display;
    RegisterRealLed();
    BenchControl control("LED", 1);
    for (auto _ : state) benchmark::DoNotOptimize(control.ctrl()->getICValue(100, 0));
}
BENCHMARK(BM_GetICValueMethod);

void BM_SetICValueTrivialIC(benchmark::State& state) {
    HeadlessDisplay display;
    RegisterBenchIC();
    BenchControl control("LED", static_cast<int>(state.range(0)));
    double v = 0;
    for (auto _ : state) control.ctrl()->setICValue(100, 0, v += 1);
    state.SetLabel(std::to_string(state.range(0)) + " trivial ICs");
}
BENCHMARK(BM_SetICValueTrivialIC)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_SetICValueLed(benchmark::State& state) {
    HeadlessDisplay display;
    RegisterRealLed();
    BenchControl control("LED", static_cast<int>(state.range(0)));
    double v = 0;
    for (auto _ : state) control.ctrl()->setICValue(100, 0, v += 1);
    state.SetLabel(std::to_string(state.range(0)) + " LED ICs");
}
BENCHMARK(BM_SetICValueLed)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
