// The three MATLAB host operations. Every use of the host (command texts of
// input ICs, base-workspace arrays of the array methods) goes through them;
// they forward to the one host object that the process has installed (the
// Octave gateway, or the embedded workspace of C++ hosts and tests).
#pragma once

// What a host provides. Array operations copy min(n, N) doubles, N being the
// variable's column count, and return 1, or -1 when there is no such variable.
class MatlabHost {
  public:
    virtual ~MatlabHost() = default;
    virtual void EvalString(const char* text) = 0;  // runs in the base workspace; status ignored
    virtual int ReadBaseArray(const char* name, int n, double* dst) = 0;
    virtual int WriteBaseArray(const char* name, int n, const double* src) = 0;
    // An instrument's command: as EvalString, and a failure's message names
    // the instrument (its kind, a type key such as "Button", and its id).
    virtual void EvalCommand(const char* text, const char* /*kind*/, int /*id*/) {
        EvalString(text);
    }
    // A warning for the script (identifier "Velmora:..."); hosts give it
    // when the call under way returns to the script.
    virtual void Warn(const char* /*identifier*/, const char* /*message*/) {}
};

// Installs the process-wide host (null removes it); returns the previous one.
// The host is not owned.
MatlabHost* SetMatlabHost(MatlabHost* host);
MatlabHost* GetMatlabHost();

// Runs text as a command; always 1 (also without a host, when nothing runs).
int RunMatlabCommand(const char* text);
// Runs the command of the instrument kind (a type key) id; always 1.
int RunICCommand(const char* text, const char* kind, int id);
// Hands the warning to the host (nothing without one).
void WarnMatlabHost(const char* identifier, const char* message);
// The first min(n, N) doubles of base-workspace variable name into dst: 1, or
// -1 when there is no such variable (or no host).
int ReadMatlabArray(const char* name, int n, double* dst);
// min(n, N) doubles from src into variable name: 1, or -1 as above.
int WriteMatlabArray(const char* name, int n, const double* src);
