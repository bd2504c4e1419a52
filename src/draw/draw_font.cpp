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

template <typename Field, typename Value>
int CDrawFont::Change(Field* field, Value value) {
    int previous = *field;
    const Field next = static_cast<Field>(value);
    // The text primitives reset every attribute before each call; an
    // unchanged one keeps the font it has.
    if (next != *field || !GetSafeHandle()) {
        *field = next;
        Recreate();
    }
    return previous;
}

void CDrawFont::SetReferenceDC(HDC hdc) {
    m_referenceDC = hdc;
}

int CDrawFont::SetPointSize(int points) {
    // Without a reference DC there is no resolution at all: height 0, the
    // face's default size.
    return Change(&m_logFont.lfHeight,
                  m_referenceDC ? PointSizeToHeight(points, kPanelDotsPerInch) : 0);
}

int CDrawFont::SetEscapement(int tenthsOfDegree) {
    return Change(&m_logFont.lfEscapement, tenthsOfDegree);
}

int CDrawFont::SetWeight(int weight) {
    return Change(&m_logFont.lfWeight, weight);
}

int CDrawFont::SetBold(int on) {
    return SetWeight(on ? FW_BOLD : FW_NORMAL) >= FW_MEDIUM ? 1 : 0;
}

int CDrawFont::SetItalic(int on) {
    return Change(&m_logFont.lfItalic, Flag(on));
}

int CDrawFont::SetUnderline(int on) {
    return Change(&m_logFont.lfUnderline, Flag(on));
}

int CDrawFont::SetStrikeOut(int on) {
    return Change(&m_logFont.lfStrikeOut, Flag(on));
}
