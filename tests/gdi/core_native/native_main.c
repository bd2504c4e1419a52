/* Renders every case of cases.inc with the real GDI into NAME.ppm files in
   the folder given as the only argument. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "cases.inc"
#include "values.inc"

/* A top-down 32-bit DIB section of the cases' size, selected into a memory DC. */
struct surface {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    void* bits;
};

static void open_surface(struct surface* sf) {
    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = CASE_W;
    bi.bmiHeader.biHeight = -CASE_H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    sf->dc = CreateCompatibleDC(NULL);
    sf->bmp = CreateDIBSection(sf->dc, &bi, DIB_RGB_COLORS, &sf->bits, NULL, 0);
    sf->old = SelectObject(sf->dc, sf->bmp);
}

static void close_surface(struct surface* sf) {
    SelectObject(sf->dc, sf->old);
    DeleteObject(sf->bmp);
    DeleteDC(sf->dc);
}

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; i++) {
        struct surface sf;
        open_surface(&sf);
        HDC dc = sf.dc;
        memset(sf.bits, 0xFF, CASE_W * CASE_H * 4);
        kCases[i].fn(dc);
        GdiFlush();
        char path[1024];
        snprintf(path, sizeof path, "%s\\%s.ppm", argv[1], kCases[i].name);
        FILE* f = fopen(path, "wb");
        if (!f) return 2;
        fprintf(f, "P6\n%d %d\n255\n", CASE_W, CASE_H);
        for (int k = 0; k < CASE_W * CASE_H; k++) {
            unsigned v = ((unsigned*)sf.bits)[k];
            unsigned char rgb[3] = {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
            fwrite(rgb, 1, 3, f);
        }
        fclose(f);
        close_surface(&sf);
    }
    {
        struct surface sf;
        open_surface(&sf);
        HDC dc = sf.dc;
        static char text[8192];
        values_case(dc, text, sizeof text);
        char path[1024];
        snprintf(path, sizeof path, "%s\\values.txt", argv[1]);
        FILE* f = fopen(path, "wb");
        if (!f) return 2;
        fputs(text, f);
        fclose(f);
        close_surface(&sf);
    }
    return 0;
}
