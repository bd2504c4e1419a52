/* Reference renderer for gdiscript files (tools/gdiscript/FORMAT.md): executes
 * each call with the real Win32 GDI and writes the surface as a binary PPM.
 * Built with MinGW by tests/gdi/oracle/CMakeLists.txt and run under Wine by
 * ../render_reference.sh.
 * Usage: gdi_reference.exe IN.txt OUT.ppm [IN2.txt OUT2.ppm ...] */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

typedef struct {
    HDC dc;
    HBITMAP bmp, oldBmp;
    unsigned* bits;
    int w, h;
    HGDIOBJ* made; /* every pen, brush and font created; deleted with the surface,
                      since a state saved by SaveDC may still refer to them */
    int nmade, capmade;
} Surface;

static Surface S;
static const char* g_file;
static int g_line;

static void fail(const char* msg, const char* tok) {
    fprintf(stderr, "%s:%d: %s%s%s\n", g_file, g_line, msg, tok ? ": " : "", tok ? tok : "");
    exit(2);
}

/* ---- tokenizer over one line ---- */
static char* g_cur;

static char* next_token(void) {
    while (*g_cur && isspace((unsigned char)*g_cur)) g_cur++;
    if (!*g_cur) return NULL;
    char* start = g_cur;
    while (*g_cur && !isspace((unsigned char)*g_cur)) g_cur++;
    if (*g_cur) *g_cur++ = 0;
    return start;
}

static char* rest_of_line(void) {
    while (*g_cur && isspace((unsigned char)*g_cur)) g_cur++;
    char* r = g_cur;
    size_t n = strlen(r);
    while (n > 0 && (r[n - 1] == '\r' || r[n - 1] == '\n')) r[--n] = 0;
    g_cur += strlen(g_cur);
    return r;
}

/* numbers may continue over following lines only for `pixels` */
static FILE* g_in;
static char g_buf[1 << 16];

static char* next_token_any_line(void) {
    for (;;) {
        char* t = next_token();
        if (t) return t;
        if (!fgets(g_buf, sizeof g_buf, g_in)) return NULL;
        g_line++;
        char* hash = strchr(g_buf, '#');
        if (hash) *hash = 0;
        g_cur = g_buf;
    }
}

static long parse_num(const char* t) {
    if (!t) fail("missing number", NULL);
    char* end;
    long v = strtol(t, &end, 0);
    if (*end) fail("not a number", t);
    return v;
}

static long num(void) {
    return parse_num(next_token());
}

/* N X1 Y1 ... XN YN: *n points (at most 4096) in a block the caller frees. */
static POINT* read_points(long* n) {
    *n = num();
    if (*n < 1 || *n > 4096) fail("bad point count", NULL);
    POINT* pts = malloc(sizeof(POINT) * *n);
    if (!pts) fail("out of memory", NULL);
    for (long i = 0; i < *n; i++) {
        pts[i].x = num();
        pts[i].y = num();
    }
    return pts;
}

/* n gradient vertices, X Y COLOR each; GradientFill takes 16-bit channels. */
static void read_vertices(TRIVERTEX* vx, int n) {
    for (int i = 0; i < n; i++) {
        vx[i].x = num();
        vx[i].y = num();
        COLORREF c = num();
        vx[i].Red = (COLOR16)(GetRValue(c) << 8);
        vx[i].Green = (COLOR16)(GetGValue(c) << 8);
        vx[i].Blue = (COLOR16)(GetBValue(c) << 8);
        vx[i].Alpha = 0;
    }
}

/* ---- surface ---- */
static void keep(HGDIOBJ obj) {
    if (S.nmade == S.capmade) {
        S.capmade = S.capmade ? 2 * S.capmade : 64;
        S.made = realloc(S.made, sizeof(HGDIOBJ) * S.capmade);
    }
    S.made[S.nmade++] = obj;
    SelectObject(S.dc, obj);
}

static void free_surface(void) {
    if (!S.dc) return;
    while (RestoreDC(S.dc, -1)) {
    }
    SelectObject(S.dc, GetStockObject(BLACK_PEN));
    SelectObject(S.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(S.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(S.dc, S.oldBmp);
    for (int i = 0; i < S.nmade; i++) DeleteObject(S.made[i]);
    free(S.made);
    DeleteObject(S.bmp);
    DeleteDC(S.dc);
    memset(&S, 0, sizeof S);
}

static void new_surface(int w, int h, COLORREF bg) {
    free_surface();
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) fail("bad size", NULL);
    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h; /* top-down */
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    S.dc = CreateCompatibleDC(NULL);
    void* bits = NULL;
    S.bmp = CreateDIBSection(S.dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!S.bmp) fail("CreateDIBSection failed", NULL);
    S.bits = bits;
    S.w = w;
    S.h = h;
    S.oldBmp = SelectObject(S.dc, S.bmp);
    unsigned dib = ((bg & 0xFF) << 16) | (bg & 0xFF00) | ((bg >> 16) & 0xFF);
    for (int i = 0; i < w * h; i++) S.bits[i] = dib;
    keep(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    keep(CreateSolidBrush(RGB(255, 255, 255)));
    SetBkMode(S.dc, OPAQUE);
    SetBkColor(S.dc, RGB(255, 255, 255));
    SetTextColor(S.dc, RGB(0, 0, 0));
    SetTextAlign(S.dc, TA_LEFT | TA_TOP);
    SetPolyFillMode(S.dc, ALTERNATE);
}

static void need_surface(void) {
    if (!S.dc) fail("no surface yet: `size` must come first", NULL);
}

static HRGN read_shape(const char* kind) {
    if (!kind) fail("missing shape", NULL);
    if (!strcmp(kind, "rect")) {
        long l = num(), t = num(), r = num(), b = num();
        return CreateRectRgn(l, t, r, b);
    }
    if (!strcmp(kind, "ellipse")) {
        long l = num(), t = num(), r = num(), b = num();
        return CreateEllipticRgn(l, t, r, b);
    }
    if (!strcmp(kind, "roundrect")) {
        long l = num(), t = num(), r = num(), b = num(), w = num(), h = num();
        return CreateRoundRectRgn(l, t, r, b, w, h);
    }
    if (!strcmp(kind, "polygon")) {
        long n = 0;
        POINT* pts = read_points(&n);
        HRGN r = CreatePolygonRgn(pts, n, ALTERNATE);
        free(pts);
        return r;
    }
    fail("unknown shape", kind);
    return NULL;
}

static void write_ppm(const char* path) {
    GdiFlush();
    FILE* f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "cannot write %s\n", path);
        exit(3);
    }
    fprintf(f, "P6\n%d %d\n255\n", S.w, S.h);
    for (int i = 0; i < S.w * S.h; i++) {
        unsigned v = S.bits[i];
        unsigned char rgb[3] = {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
        fwrite(rgb, 1, 3, f);
    }
    fclose(f);
}

static void run_call(char* cmd) {
    if (!strcmp(cmd, "size")) {
        long w = num(), h = num();
        char* t = next_token();
        new_surface(w, h, t ? (COLORREF)parse_num(t) : 0xFFFFFF);
        return;
    }
    need_surface();
    HDC dc = S.dc;
    if (!strcmp(cmd, "pen")) {
        char* style = next_token();
        long width = num();
        COLORREF c = num();
        int ps = !style                    ? -1
                 : !strcmp(style, "solid") ? PS_SOLID
                 : !strcmp(style, "dot")   ? PS_DOT
                 : !strcmp(style, "null")  ? PS_NULL
                                           : -1;
        if (ps < 0) fail("unknown pen style", style);
        keep(CreatePen(ps, width, c));
    } else if (!strcmp(cmd, "brush")) {
        char* t = next_token();
        if (!t) fail("missing colour", NULL);
        if (!strcmp(t, "null"))
            SelectObject(dc, GetStockObject(NULL_BRUSH));
        else
            keep(CreateSolidBrush((COLORREF)parse_num(t)));
    } else if (!strcmp(cmd, "bkmode")) {
        char* t = next_token();
        if (!t || (strcmp(t, "transparent") && strcmp(t, "opaque")))
            fail("bkmode is transparent or opaque", t);
        SetBkMode(dc, !strcmp(t, "transparent") ? TRANSPARENT : OPAQUE);
    } else if (!strcmp(cmd, "bkcolor")) {
        SetBkColor(dc, num());
    } else if (!strcmp(cmd, "textcolor")) {
        SetTextColor(dc, num());
    } else if (!strcmp(cmd, "textalign")) {
        char* t = next_token();
        UINT a = !t                     ? 99
                 : !strcmp(t, "left")   ? TA_LEFT
                 : !strcmp(t, "center") ? TA_CENTER
                 : !strcmp(t, "right")  ? TA_RIGHT
                                        : 99;
        if (a == 99) fail("textalign is left, center or right", t);
        SetTextAlign(dc, a | TA_TOP);
    } else if (!strcmp(cmd, "polyfillmode")) {
        char* t = next_token();
        if (!t || (strcmp(t, "alternate") && strcmp(t, "winding")))
            fail("polyfillmode is alternate or winding", t);
        SetPolyFillMode(dc, !strcmp(t, "winding") ? WINDING : ALTERNATE);
    } else if (!strcmp(cmd, "moveto")) {
        long x = num(), y = num();
        MoveToEx(dc, x, y, NULL);
    } else if (!strcmp(cmd, "lineto")) {
        long x = num(), y = num();
        LineTo(dc, x, y);
    } else if (!strcmp(cmd, "setpixel")) {
        long x = num(), y = num();
        SetPixel(dc, x, y, num());
    } else if (!strcmp(cmd, "rectangle")) {
        long l = num(), t = num(), r = num(), b = num();
        Rectangle(dc, l, t, r, b);
    } else if (!strcmp(cmd, "ellipse")) {
        long l = num(), t = num(), r = num(), b = num();
        Ellipse(dc, l, t, r, b);
    } else if (!strcmp(cmd, "roundrect")) {
        long l = num(), t = num(), r = num(), b = num(), w = num(), h = num();
        RoundRect(dc, l, t, r, b, w, h);
    } else if (!strcmp(cmd, "polygon")) {
        long n = 0;
        POINT* pts = read_points(&n);
        Polygon(dc, pts, n);
        free(pts);
    } else if (!strcmp(cmd, "arc") || !strcmp(cmd, "pie")) {
        long v[8];
        for (int i = 0; i < 8; i++) v[i] = num();
        if (cmd[0] == 'a')
            Arc(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        else
            Pie(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } else if (!strcmp(cmd, "fillsolid")) {
        long l = num(), t = num(), r = num(), b = num();
        COLORREF c = num();
        RECT rc = {l, t, r, b};
        COLORREF old = SetBkColor(dc, c);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
        SetBkColor(dc, old);
    } else if (!strcmp(cmd, "gradrect")) {
        char* t = next_token();
        if (!t || (strcmp(t, "h") && strcmp(t, "v"))) fail("gradrect is h or v", t);
        TRIVERTEX vx[2];
        read_vertices(vx, 2);
        GRADIENT_RECT gr = {0, 1};
        GradientFill(dc, vx, 2, &gr, 1,
                     !strcmp(t, "h") ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
    } else if (!strcmp(cmd, "gradtri")) {
        TRIVERTEX vx[3];
        read_vertices(vx, 3);
        GRADIENT_TRIANGLE gt = {0, 1, 2};
        GradientFill(dc, vx, 3, &gt, 1, GRADIENT_FILL_TRIANGLE);
    } else if (!strcmp(cmd, "pixels")) {
        long x = num(), y = num(), w = num(), h = num();
        if (w <= 0 || h <= 0 || w > 16384 || h > 16384) fail("bad pixel block size", NULL);
        BITMAPINFO bi;
        memset(&bi, 0, sizeof bi);
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = h; /* bottom-up */
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        HDC mem = CreateCompatibleDC(dc);
        void* bits = NULL;
        HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
        HGDIOBJ old = SelectObject(mem, dib);
        unsigned* p = bits;
        for (long r = 0; r < h; r++)
            for (long c = 0; c < w; c++) {
                unsigned v = (unsigned)parse_num(next_token_any_line());
                p[(h - 1 - r) * w + c] = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
            }
        BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(dib);
        DeleteDC(mem);
    } else if (!strcmp(cmd, "savedc")) {
        SaveDC(dc);
    } else if (!strcmp(cmd, "restoredc")) {
        char* t = next_token();
        RestoreDC(dc, t ? (int)parse_num(t) : -1);
    } else if (!strcmp(cmd, "clip")) {
        char* t = next_token();
        if (t && !strcmp(t, "none")) {
            SelectClipRgn(dc, NULL);
        } else {
            HRGN r = read_shape(t);
            SelectClipRgn(dc, r);
            DeleteObject(r);
        }
    } else if (!strcmp(cmd, "clipop")) {
        char* t = next_token();
        int mode = !t                   ? 0
                   : !strcmp(t, "and")  ? RGN_AND
                   : !strcmp(t, "or")   ? RGN_OR
                   : !strcmp(t, "xor")  ? RGN_XOR
                   : !strcmp(t, "diff") ? RGN_DIFF
                   : !strcmp(t, "copy") ? RGN_COPY
                                        : 0;
        if (!mode) fail("clipop is and, or, xor, diff or copy", t);
        HRGN r = read_shape(next_token());
        ExtSelectClipRgn(dc, r, mode);
        DeleteObject(r);
    } else if (!strcmp(cmd, "windoworg")) {
        long x = num(), y = num();
        SetWindowOrgEx(dc, x, y, NULL);
    } else if (!strcmp(cmd, "font")) {
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        lf.lfHeight = num();
        lf.lfWeight = num();
        lf.lfItalic = (BYTE)num();
        lf.lfUnderline = (BYTE)num();
        lf.lfStrikeOut = (BYTE)num();
        lf.lfEscapement = num();
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfQuality = PROOF_QUALITY;
        lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
        strncpy(lf.lfFaceName, rest_of_line(), LF_FACESIZE - 1);
        keep(CreateFontIndirectA(&lf));
    } else if (!strcmp(cmd, "textout")) {
        long x = num(), y = num();
        char* text = rest_of_line();
        TextOutA(dc, x, y, text, (int)strlen(text));
    } else if (!strcmp(cmd, "drawtext")) {
        long l = num(), t = num(), r = num(), b = num(), flags = num();
        RECT rc = {l, t, r, b};
        char* text = rest_of_line();
        DrawTextA(dc, text, -1, &rc, (UINT)flags);
    } else {
        fail("unknown call", cmd);
    }
    if (next_token()) fail("extra tokens at end of line", NULL);
}

static void run_file(const char* in, const char* out) {
    g_file = in;
    g_line = 0;
    g_in = fopen(in, "r");
    if (!g_in) {
        fprintf(stderr, "cannot read %s\n", in);
        exit(3);
    }
    while (fgets(g_buf, sizeof g_buf, g_in)) {
        g_line++;
        char* hash = strchr(g_buf, '#');
        /* text calls keep '#' inside their text: only cut a comment that starts a line or follows
         * blanks */
        if (hash && (hash == g_buf || isspace((unsigned char)hash[-1]))) {
            char* first = g_buf;
            while (*first && isspace((unsigned char)*first)) first++;
            if (strncmp(first, "textout", 7) && strncmp(first, "drawtext", 8))
                *hash = 0;
            else if (hash == first)
                *hash = 0;
        }
        g_cur = g_buf;
        char* cmd = next_token();
        if (!cmd) continue;
        run_call(cmd);
    }
    fclose(g_in);
    need_surface();
    write_ppm(out);
    free_surface();
}

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 1) % 2) {
        fprintf(stderr, "usage: gdi_reference IN.txt OUT.ppm [IN.txt OUT.ppm ...]\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) run_file(argv[i], argv[i + 1]);
    return 0;
}
