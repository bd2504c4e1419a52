#include "container/matlab_host.h"

namespace {
MatlabHost* g_matlabHost = nullptr;
}

MatlabHost* SetMatlabHost(MatlabHost* host) {
    MatlabHost* previous = g_matlabHost;
    g_matlabHost = host;
    return previous;
}

MatlabHost* GetMatlabHost() {
    return g_matlabHost;
}

int RunMatlabCommand(const char* text) {
    if (g_matlabHost) g_matlabHost->EvalString(text ? text : "");
    return 1;
}

int RunICCommand(const char* text, const char* kind, int id) {
    if (g_matlabHost) g_matlabHost->EvalCommand(text ? text : "", kind ? kind : "", id);
    return 1;
}

void WarnMatlabHost(const char* identifier, const char* message) {
    if (g_matlabHost) g_matlabHost->Warn(identifier, message ? message : "");
}

int ReadMatlabArray(const char* name, int n, double* dst) {
    if (!g_matlabHost || !name) return -1;
    return g_matlabHost->ReadBaseArray(name, n, dst);
}

int WriteMatlabArray(const char* name, int n, const double* src) {
    if (!g_matlabHost || !name) return -1;
    return g_matlabHost->WriteBaseArray(name, n, src);
}
