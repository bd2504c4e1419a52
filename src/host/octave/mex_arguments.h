// Reading and checking the gateway's arguments. A wrong argument throws
// GatewayError with a message that names the function and the argument; the
// gateway turns it into an interpreter error once its own frames are gone.
#pragma once

#include <string>

#include "host/common/host_error.h"
#include "host/common/method_table.h"
#include "mex.h"
#include "platform/ole/com.h"

// The gateway's errors are the hosts' common error.
using GatewayError = HostError;

// A char row vector (or the empty '') as text; anything else throws.
std::string ReadText(const mxArray* a, const char* function, const char* what);
bool IsText(const mxArray* a);
// A real, non-empty, non-sparse numeric or logical scalar.
bool IsRealScalar(const mxArray* a);
double ReadRealScalar(const mxArray* a, const char* function, const char* what);

// Checks the count and the kinds of the arguments against the method and
// turns them into the automation arguments a script's call carries: a number
// is VT_R8 (VT_I4 for the integer classes that fit), a char row vector
// VT_BSTR; omitted optional strings are empty BSTRs. The control's dispatch
// converts them to the parameter types (R8 to I4 rounds to the nearest,
// halves to even) and reports what does not convert.
void ReadMethodArguments(const MethodInfo& method, int count, const mxArray* const* args,
                         win::VARIANT* out);
// The message for an argument the control refused: method, argument, and
// what it must be.
std::string ArgumentFailure(const MethodInfo& method, int index, win::HRESULT hr);
