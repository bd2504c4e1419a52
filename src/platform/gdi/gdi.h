// The Win32 GDI operations, with GDI's semantics and pixel rules, on our own
// 32-bit surfaces. Every call on an unknown or deleted handle fails as GDI's
// does (returns 0/FALSE/null) and never crashes.
#pragma once

#include "platform/gdi/wintypes.h"

namespace win {

// ---- Structures -------------------------------------------------------------

constexpr int LF_FACESIZE = 32;

// A request that the font code resolves to a real font file, so the family and metrics that come
// back can differ from what is asked for here.
struct LOGFONTA {
    // The sign chooses what the size measures: -16 asks for an em height of 16, while 16 asks for
    // a cell of 16 with the internal leading included, which gives smaller letters. Zero takes the
    // default height.
    LONG lfHeight;
    LONG lfWidth;
    // Tenths of a degree, counter-clockwise, so 900 makes the text run straight up.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The terminating null has to fit as well, which leaves 31 characters for the name.
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;

// tmHeight is tmAscent plus tmDescent, and the internal leading lies inside the ascent. With
// ascent 13, descent 3 and internal leading 3 the cell is 16 high and the em 13. The external
// leading lies outside the cell and is added between lines by the caller.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    // SizedFont::Metrics leaves this and tmStruckOut at 0, since both effects are drawn as
    // separate lines and change nothing about the face.
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    // The lowest bit works in reverse to the pitch in LOGFONTA: set means variable pitch, clear
    // means fixed. Do not compare it with FIXED_PITCH.
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

struct LOGPEN {
    UINT lopnStyle;
    // A POINT by the Win32 layout, but the pen width is its x; y carries nothing.
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Wide enough for a pointer or handle, as Win32 declares it; solid and null brushes have no
    // use for it.
    std::uintptr_t lbHatch;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // The sign gives the row order. With a positive height of 10 the first row in memory is the
    // bottom one, so row y from the top is stored at index 9 - y; with -10 it is stored at index
    // y.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

// Blue comes first in memory, so on a little-endian machine the four bytes read as 0xAARRGGBB.
// COLORREF has red in its lowest byte, so converting between the two means swapping red and blue.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Stands for a colour table of variable length. 32-bit BI_RGB pixels need no table, so in a
    // packed DIB they start right after the header, at biSize bytes and not at sizeof(BITMAPINFO).
    RGBQUAD bmiColors[1];
};

// Position in logical units, with channels of 16 bits whose high byte is the visible colour: full
// red is 0xFF00, and GradientFill divides by 256 to get back to 8 bits.
struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
// Two indexes into the vertex array, naming opposite corners. GradientFill reads the mesh as a
// plain run of ULONGs, two per rectangle, so this layout must stay free of other fields. The
// corners may come in either order.
struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};
// Read as three consecutive ULONGs, under the same layout rule as GRADIENT_RECT. GradientFill
// sorts the corners by y itself.
struct GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
};

// ---- Constants --------------------------------------------------------------

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
// Object types (GetObjectType).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
// A memory DC has its own type, so a test for "is this a DC" must accept both this and OBJ_DC.
constexpr DWORD OBJ_MEMDC = 10;
// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// Text alignment.
constexpr UINT TA_NOUPDATECP = 0;
// Text then starts at the current position instead of the x and y passed in, and moves that
// position along by the text's advance.
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// These values share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24) contains
// TA_BOTTOM (8). Test with (align & TA_CENTER) == TA_CENTER; a bare align & TA_RIGHT is true for
// centred text too.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
// An alignment of 0 is valid (left, top), so SetTextAlign needs a failure value other than 0.
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
// Has bits above the 24 colour bits set, which tells a failure apart from black, which is 0.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
// Map modes.
constexpr int MM_TEXT = 1;
// From here to MM_TWIPS the units are physical lengths and y grows upwards, so a rectangle's top
// and bottom trade places in device space.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
// In this mode and MM_ANISOTROPIC the scale comes from the window and viewport extents; the modes
// above have fixed scales and ignore attempts to set them.
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
// Region results and combine modes.
constexpr int ERROR = 0;
// An empty region is a success. A nonzero result therefore means that the call worked, not that
// there is something left to draw.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
// Takes the first source alone, and is the mode in which ExtSelectClipRgn accepts a null region,
// to remove the clipping.
constexpr int RGN_COPY = 5;
// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 of a raster operation are its truth table, indexed by 4 * pattern + 2 * source +
// destination. SRCAND is 1 where source and destination are both 1, that is at indexes 3 and 7,
// hence 0x88. BLACKNESS has an empty table and WHITENESS a full one.
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
// StretchBlt modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
// Device caps.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
// Pixels per inch, for turning point sizes into heights: at 96 per inch, 10 points give
// -MulDiv(10, 96, 72) = -13 for lfHeight.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
// DIBs.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// GradientFill modes.
constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;
constexpr ULONG GRADIENT_FILL_TRIANGLE = 2;
// Font weights, charsets, qualities and families.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
// The family sits in the high four bits and the pitch in the low two, so they combine with OR:
// FF_SWISS | VARIABLE_PITCH is 0x22.
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
// DrawText flags.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// Takes effect together with DT_SINGLELINE, as does DT_BOTTOM; text of several lines stays at the
// top.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
// Measures instead of drawing: the rectangle is resized to fit the text, and no pixel changes.
constexpr UINT DT_CALCRECT = 0x0400;
// Without this flag an ampersand is not printed but underlines the character after it, so text
// from outside the program usually needs it.
constexpr UINT DT_NOPREFIX = 0x0800;
// System colours.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
// Arc directions.
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// Largest bitmap or DIB side the layer creates; larger requests are refused.
constexpr int kMaxBitmapSide = 16384;

// ---- Device contexts -----------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc);  // hdc may be null (a screen-compatible memory DC)
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive nSavedDC is a level that SaveDC returned; a negative one counts back, -1 being the
// latest save. Levels saved after the restored one are dropped.
BOOL RestoreDC(HDC hdc, int nSavedDC);
int GetDeviceCaps(HDC hdc, int index);
DWORD GetObjectType(HGDIOBJ h);

// Returns the object that was selected before. Keep it and select it again before deleting the new
// one.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);  // for a region: SelectClipRgn, returns the region type
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL DeleteObject(HGDIOBJ h);
HGDIOBJ GetStockObject(int i);
int GetObjectA(HGDIOBJ h, int size, LPVOID out);

COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF c);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetArcDirection(HDC hdc, int dir);
int GetArcDirection(HDC hdc);

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT prev);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT prev);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT prev);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT prev);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE prev);
BOOL GetWindowExtEx(HDC hdc, LPSIZE out);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE prev);
BOOL GetViewportExtEx(HDC hdc, LPSIZE out);
// Converts in place, so pass a copy when the logical points are still needed.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
BOOL GetDCOrgEx(HDC hdc, LPPOINT out);

// Clipping. Region coordinates are device coordinates.
int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int GetClipBox(HDC hdc, LPRECT out);  // logical coordinates
int GetClipRgn(HDC hdc, HRGN out);    // 1 when there is a clip region, 0 when none, -1 error
// Takes logical coordinates, unlike the region given to SelectClipRgn, and can only shrink the
// visible area.
int IntersectClipRect(HDC hdc, int l, int t, int r, int b);
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b);
int OffsetClipRgn(HDC hdc, int dx, int dy);
BOOL PtVisible(HDC hdc, int x, int y);

// ---- Objects ----------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF c);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF c);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectA(const LOGFONTA* lf);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h);
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitCount, LPCVOID bits);
// 32 bpp BI_RGB only; *bits receives the pixels (top-down when biHeight < 0).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
LONG GetBitmapBits(HBITMAP bm, LONG size, LPVOID out);
int GetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, LPVOID bits, BITMAPINFO* bmi,
              UINT usage);

// ---- Regions ----------------------------------------------------------------

HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRectRgnIndirect(const RECT* rc);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreateEllipticRgnIndirect(const RECT* rc);
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h);
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
// dest must be an existing region, whose old contents are replaced; it may also be one of the
// sources.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rc);
int GetRgnBox(HRGN rgn, LPRECT out);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH br);
BOOL PaintRgn(HDC hdc, HRGN rgn);

// ---- Drawing ----------------------------------------------------------------

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT prev);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out);
// Leaves out the end point but makes it the current position: from (0,0) to (5,0) it paints x 0 to
// 4. Joined segments thus do not paint their shared point twice, which matters for XOR drawing.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int l, int t, int r, int b);
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h);
BOOL Ellipse(HDC hdc, int l, int t, int r, int b);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
// Right and bottom are excluded: a rectangle 0,0,10,10 fills pixels 0 to 9 each way.
int FillRect(HDC hdc, const RECT* rc, HBRUSH br);
int FrameRect(HDC hdc, const RECT* rc, HBRUSH br);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh,
                  ULONG mode);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);

// ---- Text -------------------------------------------------------------------

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
// dx, when given, replaces the font's own advances with one distance per character.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                 const INT* dx);
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT format);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE out);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* out);
// Reports the family the font resolved to, which need not be the name in the LOGFONT.
int GetTextFaceA(HDC hdc, int count, LPSTR out);

// ---- Other ------------------------------------------------------------------

int MulDiv(int number, int numerator, int denominator);  // rounds; -1 on division by zero
int lstrlenA(LPCSTR s);                                  // 0 for null
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
// Sets system colours (the control panel's job on the original platform).
BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colours);
BOOL SetRect(LPRECT rc, int l, int t, int r, int b);
BOOL SetRectEmpty(LPRECT rc);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rc);
BOOL PtInRect(const RECT* rc, POINT pt);
BOOL OffsetRect(LPRECT rc, int dx, int dy);
// Moves each side, so the width grows by 2 * dx; negative values shrink.
BOOL InflateRect(LPRECT rc, int dx, int dy);
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
// An empty rectangle adds nothing, so a union can be built up starting from an empty one.
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// The calling thread's last error (GetLastError), kept here so that every
// platform layer sets the same one. The window layer adds its codes.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
DWORD GetLastError();
void SetLastError(DWORD code);

}  // namespace win
