#include "draw/draw_font.h"

#include <climits>
#include <cstring>

using namespace win;

namespace {

LOGFONTA InitialLogFont() {
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    constexpr char kFace[] = "Times New Roman";
    static_assert(sizeof kFace <= LF_FACESIZE);
    std::memcpy(lf.lfFaceName, kFace, sizeof kFace);
    return lf;
}

BYTE Flag(int on) {
    return on ? 1 : 0;
}

}  // namespace

CDrawFont g_drawFont;

int PointSizeToHeight(int points, int dotsPerInch) {
    int size = MulDiv(points, dotsPerInch, 72);
    return size == INT_MIN ? INT_MAX : -size;  // INT_MIN has no negation
}

CDrawFont::CDrawFont() : m_logFont(InitialLogFont()) {
    CreateFontIndirect(&m_logFont);
}

void CDrawFont::Recreate() {
    DeleteObject();
    CreateFontIndirect(&m_logFont);
}

void CDrawFont::SetReferenceDC(HDC hdc) {
    m_referenceDC = hdc;
}

int CDrawFont::SetPointSize(int points) {
    int previous = m_logFont.lfHeight;
    m_logFont.lfHeight = PointSizeToHeight(points, GetDeviceCaps(m_referenceDC, LOGPIXELSY));
    Recreate();
    return previous;
}

int CDrawFont::SetEscapement(int tenthsOfDegree) {
    int previous = m_logFont.lfEscapement;
    m_logFont.lfEscapement = tenthsOfDegree;
    Recreate();
    return previous;
}

int CDrawFont::SetWeight(int weight) {
    int previous = m_logFont.lfWeight;
    m_logFont.lfWeight = weight;
    Recreate();
    return previous;
}

int CDrawFont::SetBold(int on) {
    return SetWeight(on ? FW_BOLD : FW_NORMAL) >= FW_MEDIUM ? 1 : 0;
}

int CDrawFont::SetItalic(int on) {
    int previous = m_logFont.lfItalic;
    m_logFont.lfItalic = Flag(on);
    Recreate();
    return previous;
}

int CDrawFont::SetUnderline(int on) {
    int previous = m_logFont.lfUnderline;
    m_logFont.lfUnderline = Flag(on);
    Recreate();
    return previous;
}

int CDrawFont::SetStrikeOut(int on) {
    int previous = m_logFont.lfStrikeOut;
    m_logFont.lfStrikeOut = Flag(on);
    Recreate();
    return previous;
}
