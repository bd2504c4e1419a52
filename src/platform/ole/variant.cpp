#include <cmath>

#include "platform/ole/com.h"

namespace win {

VARIANT VARIANT::FromI4(LONG v) {
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}

VARIANT VARIANT::FromR8(double v) {
    VARIANT r;
    r.vt = VT_R8;
    r.dblVal = v;
    return r;
}

VARIANT VARIANT::FromBSTR(std::string v) {
    VARIANT r;
    r.vt = VT_BSTR;
    r.bstrVal = std::move(v);
    return r;
}

namespace {

bool NumericValue(const VARIANT& v, double* out, bool* isReal) {
    *isReal = false;
    switch (v.vt) {
        case VT_I4:
        case VT_INT:
            *out = v.lVal;
            return true;
        case VT_I2:
            *out = v.iVal;
            return true;
        case VT_UI1:
            *out = v.bVal;
            return true;
        case VT_BOOL:
            *out = v.boolVal ? VARIANT_TRUE : VARIANT_FALSE;
            return true;
        case VT_R4:
            *out = v.fltVal;
            *isReal = true;
            return true;
        case VT_R8:
            *out = v.dblVal;
            *isReal = true;
            return true;
        default:
            return false;
    }
}

// Nearest integer, halves to the even one (the rounding of the FPU's default
// mode, written out so that no mode setting can change it).
double RoundHalfToEven(double x) {
    double r = std::floor(x);
    double diff = x - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

// dst as a fresh VARIANT holding one number, written in place: the same
// value as assigning VARIANT::FromI4 or FromR8, without the temporary.
void SetNumber(VARIANT* dst, VARTYPE vt, LONG l, double d) {
    dst->vt = vt;
    dst->lVal = l;
    dst->iVal = 0;
    dst->bVal = 0;
    dst->boolVal = 0;
    dst->fltVal = 0.0f;
    dst->dblVal = d;
    dst->bstrVal.clear();
}

}  // namespace

HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, USHORT, VARTYPE vt) {
    if (!dst || !src) return E_POINTER;
    // A number that already has the type asked for (nearly every argument of
    // a call by id) is copied as it is: nothing to round or to check.
    if (src->vt == vt && (vt == VT_I4 || vt == VT_R8)) {
        if (vt == VT_I4)
            SetNumber(dst, VT_I4, src->lVal, 0.0);
        else
            SetNumber(dst, VT_R8, 0, src->dblVal);
        return S_OK;
    }
    if (vt == VT_BSTR) {
        if (src->vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        *dst = *src;
        return S_OK;
    }
    double value;
    bool isReal;
    if (!NumericValue(*src, &value, &isReal)) return DISP_E_TYPEMISMATCH;
    if (vt == VT_R8) {
        *dst = VARIANT::FromR8(value);
        return S_OK;
    }
    if (vt == VT_I4) {
        if (!std::isfinite(value)) return DISP_E_OVERFLOW;
        double r = isReal ? RoundHalfToEven(value) : value;
        if (r < -2147483648.0 || r > 2147483647.0) return DISP_E_OVERFLOW;
        *dst = VARIANT::FromI4(static_cast<LONG>(r));
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

const char* VarTypeName(VARTYPE vt) {
    switch (vt) {
        case VT_EMPTY:
            return "EMPTY";
        case VT_I2:
            return "I2";
        case VT_I4:
            return "I4";
        case VT_R4:
            return "R4";
        case VT_R8:
            return "R8";
        case VT_BSTR:
            return "BSTR";
        case VT_BOOL:
            return "BOOL";
        case VT_UI1:
            return "UI1";
        case VT_INT:
            return "INT";
        default:
            return "unknown";
    }
}

}  // namespace win
