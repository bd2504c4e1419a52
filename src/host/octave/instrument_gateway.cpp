#include "host/octave/instrument_gateway.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "container/dispatch_methods.h"
#include "control/instrument_requests.h"
#include "host/octave/mex_arguments.h"

namespace {

// Ids and channels are whole numbers of int's range.
int ReadWhole(const mxArray* a, const char* function, const char* what) {
    const double v = ReadRealScalar(a, function, what);
    if (!(v >= -2147483648.0 && v <= 2147483647.0) || v != std::trunc(v))
        throw GatewayError("Velmora:badArgument",
                           std::string(function) + ": " + what + " must be a whole number");
    return static_cast<int>(v);
}

void ExpectCount(int nrhs, int count, const char* function, const char* arguments) {
    if (nrhs != count)
        throw GatewayError("Velmora:argumentCount", std::string(function) + ": takes " + arguments);
}

// The samples as doubles: a real numeric or logical vector (or empty).
std::vector<double> ReadSamples(const mxArray* a, const char* function) {
    if (!a || !(mxIsDouble(a) || mxIsLogical(a)) || mxIsComplex(a) || mxIsSparse(a) ||
        (mxGetM(a) > 1 && mxGetN(a) > 1))
        throw GatewayError("Velmora:badValue",
                           std::string(function) + ": the data must be a real vector of doubles");
    const std::size_t n = mxGetNumberOfElements(a);
    if (n > static_cast<std::size_t>(kMaxArrayLength))
        throw GatewayError("Velmora:badValue", std::string(function) +
                                                   ": the data holds more than " +
                                                   std::to_string(kMaxArrayLength) + " values");
    std::vector<double> values(n);
    if (mxIsDouble(a)) {
        const double* p = mxGetPr(a);
        for (std::size_t i = 0; i < n; ++i) values[i] = p[i];
    } else {
        const mxLogical* p = mxGetLogicals(a);
        for (std::size_t i = 0; i < n; ++i) values[i] = p[i] ? 1.0 : 0.0;
    }
    return values;
}

VelmoraInstrumentRequest Request(InstrumentOperation operation, const mxArray* id,
                                 const char* function) {
    VelmoraInstrumentRequest r;
    r.operation = operation;
    r.id = ReadWhole(id, function, "the id");
    return r;
}

int Serve(win::HWND window, VelmoraInstrumentRequest& r, const char* function) {
    if (!SendInstrumentRequest(window, r))
        throw GatewayError("Velmora:deleted", std::string(function) + ": the panel is closed");
    return r.result;
}

}  // namespace

bool RunInstrumentOperation(const char* op, int, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                            const ControlWindowFinder& findWindow) {
    struct Simple {
        const char* name;
        InstrumentOperation operation;
    };
    static const Simple kSimple[] = {
        {"ic_stands", InstrumentOperation::kStands},
        {"ic_visible", InstrumentOperation::kVisible},
        {"ic_remove", InstrumentOperation::kRemove},
    };
    for (const Simple& s : kSimple) {
        if (std::strcmp(op, s.name)) continue;
        ExpectCount(nrhs, 3, op, "the control and an id");
        VelmoraInstrumentRequest r = Request(s.operation, prhs[2], op);
        plhs[0] = mxCreateLogicalScalar(
            Serve(findWindow(ReadRealScalar(prhs[1], op, "the control"), op), r, op) != 0);
        return true;
    }
    if (!std::strcmp(op, "ic_move")) {
        ExpectCount(nrhs, 5, op, "the control, an id, x and y");
        VelmoraInstrumentRequest r = Request(InstrumentOperation::kMove, prhs[2], op);
        r.x = ReadWhole(prhs[3], op, "x");
        r.y = ReadWhole(prhs[4], op, "y");
        plhs[0] = mxCreateLogicalScalar(
            Serve(findWindow(ReadRealScalar(prhs[1], op, "the control"), op), r, op) != 0);
        return true;
    }
    if (!std::strcmp(op, "ic_show")) {
        ExpectCount(nrhs, 4, op, "the control, an id and true or false");
        VelmoraInstrumentRequest r = Request(InstrumentOperation::kShow, prhs[2], op);
        r.visible = ReadRealScalar(prhs[3], op, "the visibility") != 0;
        plhs[0] = mxCreateLogicalScalar(
            Serve(findWindow(ReadRealScalar(prhs[1], op, "the control"), op), r, op) != 0);
        return true;
    }
    if (!std::strcmp(op, "ic_getdata")) {
        ExpectCount(nrhs, 4, op, "the control, an id and a channel");
        VelmoraInstrumentRequest r = Request(InstrumentOperation::kReadArray, prhs[2], op);
        r.m = ReadWhole(prhs[3], op, "the channel");
        win::HWND window = findWindow(ReadRealScalar(prhs[1], op, "the control"), op);
        const int count = Serve(window, r, op);
        if (count <= 0) {
            plhs[0] = mxCreateDoubleMatrix(count < 0 ? 0 : 1, 0, mxREAL);
            return true;
        }
        // The values straight into the result: one copy.
        plhs[0] = mxCreateDoubleMatrix(1, static_cast<mwSize>(count), mxREAL);
        r.len = count;
        r.out = mxGetPr(plhs[0]);
        Serve(window, r, op);
        return true;
    }
    if (!std::strcmp(op, "ic_setdata")) {
        ExpectCount(nrhs, 7, op, "the control, an id, a channel, the data, dt and x0");
        VelmoraInstrumentRequest r = Request(InstrumentOperation::kWriteArray, prhs[2], op);
        r.m = ReadWhole(prhs[3], op, "the channel");
        const std::vector<double> values = ReadSamples(prhs[4], op);
        r.dt = ReadRealScalar(prhs[5], op, "dt");
        r.x0 = ReadRealScalar(prhs[6], op, "x0");
        r.len = static_cast<int>(values.size());
        r.in = values.data();
        win::HWND window = findWindow(ReadRealScalar(prhs[1], op, "the control"), op);
        if (values.empty())
            throw GatewayError("Velmora:badValue", std::string(op) + ": the data is empty");
        plhs[0] = mxCreateLogicalScalar(Serve(window, r, op) != 0);
        return true;
    }
    return false;
}
