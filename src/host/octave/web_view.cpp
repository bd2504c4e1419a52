#include "host/octave/web_view.h"

#include <cstring>
#include <string>

#include "host/common/web_serving.h"
#include "host/octave/mex_arguments.h"
#include "platform/user/user.h"

bool RunWebOperation(const char* op, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                     const ControlWindowFinder& findWindow) {
    if (std::strcmp(op, "web") != 0) return false;
    if (nrhs < 2 || nrhs > 7 || (nrhs > 3 && nrhs % 2 == 0))
        throw GatewayError("Velmora:argumentCount",
                           "usage: velmora_web (h [, address | 'off'] [, 'Certificate', file, "
                           "'Key', file])");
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
    // Built-in TLS: 'Certificate' and 'Key' name PEM files, both or neither.
    win::WebTls tls;
    for (int i = 3; i + 1 < nrhs; i += 2) {
        const std::string name = ReadText(prhs[i], "velmora_web", "an option name");
        const std::string value = ReadText(prhs[i + 1], "velmora_web", "the option's file");
        if (name == "Certificate")
            tls.certificateFile = value;
        else if (name == "Key")
            tls.keyFile = value;
        else
            throw GatewayError("Velmora:badArgument", "velmora_web: unknown option '" + name +
                                                          "' (known: 'Certificate', 'Key')");
    }
    if (tls.certificateFile.empty() != tls.keyFile.empty())
        throw GatewayError("Velmora:badArgument",
                           "velmora_web: TLS needs both 'Certificate' and 'Key'");
    const ControlAddresses a = ServeControl(window, arg, "velmora_web", tls);
    plhs[0] = mxCreateString(a.operate.c_str());
    if (nlhs > 1) plhs[1] = mxCreateString(a.view.c_str());
    return true;
}
