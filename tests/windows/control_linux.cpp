// The control test's Linux side: the control created by ProgID through its
// class factory (registered in a registry file of its own), activated on the
// headless display, called through IDispatch by name with the calls of
// control_script.h, its Button clicked; writes the record of the results
// (OUT.calls) and the panel's picture (OUT, OUT.ics) for the Windows side to
// be compared with.
//   windows_control OUT.ppm
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "container/ic_support.h"
#include "control/velmora_app.h"
#include "control/velmora_guids.h"
#include "control_picture.h"
#include "control_script.h"
#include "host/embedded/embedded_host.h"
#include "panel_display.h"
#include "panel_pictures.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/factory.h"
#include "platform/ole/registry.h"

using namespace win;

namespace {

std::string ResultText(HRESULT hr, const VARIANT& v) {
    char text[64];
    if (FAILED(hr)) {
        std::snprintf(text, sizeof text, "error %08X", static_cast<unsigned>(hr));
        return text;
    }
    if (v.vt == VT_I4) return "I4 " + std::to_string(v.lVal);
    if (v.vt == VT_R8) {
        std::snprintf(text, sizeof text, "R8 %.17g", v.dblVal);
        return text;
    }
    if (v.vt == VT_BSTR) return "BSTR '" + v.bstrVal + "'";
    return "type " + std::to_string(v.vt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_control OUT.ppm\n");
        return 1;
    }
    const std::string out = argv[1];
    auto registry = std::filesystem::path(out).parent_path() / "registry";
    std::filesystem::remove(registry);
    SetRegistryFilePath(registry.string());
    StartPanelDisplay();
    EmbeddedMatlabHost host;
    ScopedMatlabHost scoped(&host);
    if (DllRegisterServer() != S_OK) {
        std::fprintf(stderr, "windows_control: registration failed\n");
        return 1;
    }
    CLSID clsid{};
    void* object = nullptr;
    if (FAILED(CLSIDFromProgID(kVelmoraCtrlProgID, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object))) {
        std::fprintf(stderr, "windows_control: cannot create the control\n");
        return 1;
    }
    auto* control = static_cast<IDispatch*>(object);
    IOleObject* ole = nullptr;
    control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole));
    RECT rc{0, 0, kPanelWidth, kPanelHeight};
    ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &rc);
    HWND hwnd = nullptr;
    IOleWindow* window = nullptr;
    control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window));
    window->GetWindow(&hwnd);
    window->Release();

    if (!WritePanelPictures(ScriptFolderOf(out))) {
        std::fprintf(stderr, "windows_control: cannot write the picture files\n");
        return 1;
    }
    std::ofstream record(out + ".calls", std::ios::binary);
    for (const ScriptCall& c : ControlScript(ScriptFolderOf(out))) {
        std::vector<VARIANT> args;
        for (const ScriptArg& a : c.args)
            args.push_back(a.kind == ScriptArg::kI4   ? VARIANT::FromI4(a.i)
                           : a.kind == ScriptArg::kR8 ? VARIANT::FromR8(a.r)
                                                      : VARIANT::FromBSTR(a.s));
        VARIANT result;
        HRESULT hr = InvokeByName(control, c.method, args, &result);
        record << ScriptLine(c, ResultText(hr, result));
    }
    HWND button = GetDlgItem(hwnd, kScriptButtonId);
    for (int click = 0; click < 2; ++click) {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(kScriptButtonX, kScriptButtonY));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(kScriptButtonX, kScriptButtonY));
        PumpPanelDisplay();
        VARIANT result;
        ScriptCall c{"getICValue", {I4(kScriptButtonId), I4(0)}};
        HRESULT hr = InvokeByName(control, c.method,
                                  {VARIANT::FromI4(kScriptButtonId), VARIANT::FromI4(0)}, &result);
        record << "click: " << ScriptLine(c, ResultText(hr, result));
    }
    for (const std::string& command : host.RecordedCommands())
        record << "command: " << command << "\n";
    RedrawWindow(hwnd, nullptr, nullptr, kRepaintFlags | RDW_ALLCHILDREN);
    PumpPanelDisplay();
    bool written = WriteControlPicture(hwnd, kPanelWidth, kPanelHeight, out);
    ole->Close();
    ole->Release();
    control->Release();
    // What registration wrote, for the Windows side's registry to be held to.
    std::filesystem::copy_file(registry, out + ".registry",
                               std::filesystem::copy_options::overwrite_existing);
    DllUnregisterServer();
    if (!written || !record) {
        std::fprintf(stderr, "windows_control: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
