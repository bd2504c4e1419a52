// The MATLAB host on Windows against a test double of MATLAB's libraries
// (matlab_double/): without them the embedded host answers; with them, as
// MATLAB has them loaded, the entry points resolve by name in the export
// forms of either API, commands run in the base workspace, arrays are read
// and written by the column rule, refused variables read as none, every
// array the control takes is released, and an instrument's command reaches
// them through the container; unloaded again, no MATLAB is found. With an
// option, the module's start in a fresh process: MATLAB's host installed
// when the double is loaded first, the module's fallback host otherwise.
//   mex_host FOLDER [--install-with-matlab|--install-alone]
#include <cstdio>
#include <string>
#include <vector>

#include "container/dispatch_methods.h"
#include "container/ic_support.h"
#include "host/embedded/embedded_host.h"
#include "host/matlab_windows/mex_runtime_host.h"
#include "matlab_double/matlab_double.h"
#include "platform/user/afx.h"

namespace {

int g_failures = 0;
void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "mex_host: %s\n", what.c_str());
        ++g_failures;
    }
}

// The double's own functions, found in its libmex.
struct Double {
    void (*setVariable)(const char*, std::size_t, std::size_t, bool, bool, const double*);
    const MatlabArray* (*variable)(const char*);
    const char* (*command)(int);
    void (*clear)();
    int (*liveArrays)();
};

template <typename F>
void Find(HMODULE module, const char* name, F* out) {
    *out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    Check(*out != nullptr, std::string("the double has no ") + name);
}

class Container : public win::CWnd, public ICContainerOps {
  public:
    int m_nICCount = 0;
    int m_ICIds[kMaxICCount] = {};
    void SendICCommand(int id, int code, int lParam) override {
        ::SendDlgItemMessageA(m_hWnd, id, WM_COMMAND, static_cast<WPARAM>(code), lParam);
    }
    void RepaintContainer() override { ::RedrawWindow(m_hWnd, nullptr, nullptr, kRepaintFlags); }
    HWND GetContainerWindow() const override { return m_hWnd; }
};

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p = path;
    return p.substr(0, p.find_last_of("\\/") + 1);
}

// No MATLAB is found in the process.
bool EmbeddedAnswers() {
    MexEntryPoints entries;
    return !FindHostingMatlab(&entries) && !entries.mexEvalString;
}

// As MATLAB has them: libmx first, then libmex, which imports it.
bool LoadDouble(const std::string& api, HMODULE* mx, HMODULE* mex) {
    const std::string folder = ProgramFolder() + "matlab-double-" + api + "\\";
    *mx = LoadLibraryA((folder + "libmx.dll").c_str());
    *mex = LoadLibraryA((folder + "libmex.dll").c_str());
    if (*mx && *mex) return true;
    std::fprintf(stderr, "mex_host: cannot load the double from %s\n", folder.c_str());
    return false;
}

// The module's start in a process: MATLAB's host when the double is loaded
// first, the fallback otherwise; made once.
int CheckInstall(bool withDouble) {
    HMODULE mx = nullptr, mex = nullptr;
    if (withDouble && !LoadDouble("R2018a", &mx, &mex)) return 1;
    EmbeddedMatlabHost fallback;
    MatlabHost* installed = InstallHostingMatlabHost(&fallback);
    Check(installed == GetMatlabHost(), "the host returned is not the one installed");
    if (withDouble)
        Check(installed == HostingMatlabHost() && installed != &fallback,
              "MATLAB's libraries were not installed");
    else
        Check(!HostingMatlabHost() && installed == &fallback, "the fallback was not installed");
    RunMatlabCommand("started");
    if (withDouble) {
        Double d{};
        Find(mex, "FakeMatlabCommand", &d.command);
        Check(d.command && d.command(0) &&
                  std::string(d.command(0)).find("evalin('base', 'started'") == 0,
              "a command did not reach the installed MATLAB host");
    } else {
        Check(fallback.RecordedCommands() == std::vector<std::string>{"started"},
              "a command did not reach the fallback host");
    }
    SetMatlabHost(nullptr);
    if (!g_failures)
        std::printf("mex_host: the module's start installed %s\n",
                    withDouble ? "MATLAB's host" : "the fallback");
    return g_failures ? 1 : 0;
}

void CheckArrays(const Double& d, const std::string& api) {
    const std::string in = " (" + api + ")";
    const double row[] = {1, 2, 3, 4, 5};
    const double col[] = {7, 8, 9};
    const double mat[] = {1, 2, 3, 4, 5, 6};
    d.clear();
    d.setVariable("row", 1, 5, true, false, row);
    d.setVariable("col", 3, 1, true, false, col);
    d.setVariable("mat", 2, 3, true, false, mat);
    d.setVariable("text", 1, 3, false, false, nullptr);
    d.setVariable("z", 1, 2, true, true, nullptr);
    d.setVariable("none", 0, 4, true, false, nullptr);
    const int arrays = d.liveArrays();

    // Commands run in the base workspace, quotes kept; a rejected one is
    // answered as any other.
    Check(RunMatlabCommand("disp('it''s')") == 1, "a command does not answer 1" + in);
    Check(RunMatlabCommand("error('bad')") == 1, "a rejected command does not answer 1" + in);
    const char* first = d.command(0);
    Check(first && std::string(first) ==
                       "evalin('base', 'disp(''it''''s'')', "
                       "'fprintf(2, ''error: %s\\n'', lasterr());');",
          "the command is not run in the base workspace as given" + in);
    Check(d.command(1) && !d.command(2), "not one mexEvalString a command" + in);

    // Reads: the column count limits the copy.
    struct Read {
        const char* name;
        int n;
        int result;
        std::vector<double> got;
    };
    const Read reads[] = {
        {"row", 10, 1, {1, 2, 3, 4, 5}},
        {"row", 2, 1, {1, 2}},
        {"col", 10, 1, {7}},
        {"mat", 2, 1, {1, 2}},
        {"mat", 9, 1, {1, 2, 3}},
        {"none", 4, 1, {}},
        {"missing", 4, -1, {}},
        {"text", 3, -1, {}},
        {"z", 2, -1, {}},
        {"", 2, -1, {}},
    };
    for (const Read& r : reads) {
        std::vector<double> dst(12, -1.0);
        const int result = ReadMatlabArray(r.name, r.n, dst.data());
        std::vector<double> expected = r.got;
        expected.resize(12, -1.0);
        Check(result == r.result && dst == expected,
              std::string("reading ") + r.name + " n=" + std::to_string(r.n) + in);
    }

    // Writes go into a copy put back under the same name.
    const double src[] = {10, 20, 30, 40, 50, 60, 70};
    Check(WriteMatlabArray("row", 3, src) == 1, "writing row" + in);
    const MatlabArray* written = d.variable("row");
    Check(written && written->data == std::vector<double>{10, 20, 30, 4, 5},
          "the written values are not in the base workspace" + in);
    Check(WriteMatlabArray("col", 5, src) == 1 &&
              d.variable("col")->data == std::vector<double>{10, 8, 9},
          "a 3 x 1 variable took more than one value" + in);
    Check(WriteMatlabArray("missing", 3, src) == -1, "writing a missing variable" + in);
    Check(WriteMatlabArray("text", 3, src) == -1 && d.variable("text")->data[0] == 0.0,
          "a non-double variable was written" + in);
    Check(WriteMatlabArray("z", 2, src) == -1, "a complex variable was written" + in);
    Check(d.liveArrays() == arrays, "an array the control took was not released" + in);

    // An instrument's command, through the container.
    Container panel;
    Check(panel.CreateEx(0, nullptr, "mex", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr),
          "cannot create the container window" + in);
    DispatchAddIC2Container(panel, panel.m_nICCount, panel.m_ICIds, "Button", 7, "10,10,90,36",
                            "12,1,0", "Off/On", "0,6316128,0,2", "toggled", "", "", "");
    HWND button = GetDlgItem(panel.m_hWnd, 7);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(45, 18));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(45, 18));
    const char* clicked = d.command(2);
    Check(clicked && std::string(clicked).find("evalin('base', 'toggled'") == 0,
          "the Button's command did not reach MATLAB" + in);
    panel.DestroyWindow();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: mex_host FOLDER [--install-with-matlab|--install-alone]\n");
        return 1;
    }
    if (argc == 3) return CheckInstall(std::string(argv[2]) == "--install-with-matlab");
    Check(EmbeddedAnswers(), "without MATLAB's libraries a MATLAB is found");
    for (const char* api : {"R2017b", "R2018a"}) {
        HMODULE mx = nullptr, mex = nullptr;
        if (!LoadDouble(api, &mx, &mex)) return 1;
        MexEntryPoints entries;
        Check(FindHostingMatlab(&entries) && entries.api == std::string(api),
              std::string("the entry points do not resolve as ") + api);
        MexRuntimeHost host(entries);
        Double d{};
        Find(mex, "FakeMatlabSetVariable", &d.setVariable);
        Find(mex, "FakeMatlabVariable", &d.variable);
        Find(mex, "FakeMatlabCommand", &d.command);
        Find(mex, "FakeMatlabClear", &d.clear);
        Find(mx, "FakeMatlabLiveArrays", &d.liveArrays);
        if (g_failures) return 1;
        {
            ScopedMatlabHost scoped(&host);
            CheckArrays(d, api);
        }
        d.clear();
        FreeLibrary(mex);
        // libmx alone is not MATLAB.
        Check(EmbeddedAnswers(), std::string("libmx alone was taken for MATLAB (") + api + ")");
        FreeLibrary(mx);
        Check(GetModuleHandleA("libmx.dll") == nullptr, "libmx.dll stayed loaded");
        Check(EmbeddedAnswers(), std::string("unloaded, a MATLAB is still found (") + api + ")");
    }
    if (!g_failures) std::printf("mex_host: resolved, called and fell back as expected\n");
    return g_failures ? 1 : 0;
}
