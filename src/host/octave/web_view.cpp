#include "host/octave/web_view.h"

#include <cstring>
#include <string>

#include "host/common/web_serving.h"
#include "host/octave/mex_arguments.h"
#include "platform/user/user.h"

bool RunWebOperation(const char* op, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                     const ControlWindowFinder& findWindow) {
    if (std::strcmp(op, "web") != 0) return false;
    if (nrhs < 2 || nrhs > 3)
        throw GatewayError("Velmora:argumentCount", "usage: velmora_web (h [, address | 'off'])");
    const double handle = ReadRealScalar(prhs[1], "velmora_web", "the control");
    win::HWND window = findWindow(handle, "velmora_web");
    if (!window || !win::IsWindow(window))
        throw GatewayError("Velmora:closed", "velmora_web: the control's window is closed");
    const std::string arg = nrhs == 3 ? ReadText(prhs[2], "velmora_web", "the address") : "";
    if (arg == "off") {
        StopServingControl(window);
        for (int i = 0; i < nlhs && i < 2; ++i) plhs[i] = mxCreateString("");
        return true;
    }
    const ControlAddresses a = ServeControl(window, arg, "velmora_web");
    plhs[0] = mxCreateString(a.operate.c_str());
    if (nlhs > 1) plhs[1] = mxCreateString(a.view.c_str());
    return true;
}
