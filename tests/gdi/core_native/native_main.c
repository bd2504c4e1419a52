/* Renders every case of cases.inc with the real GDI into NAME.ppm files in
   the folder given as the only argument. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "cases.inc"
#include "values.inc"

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; i++) {
        BITMAPINFO bi;
        memset(&bi, 0, sizeof bi);
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = CASE_W;
        bi.bmiHeader.biHeight = -CASE_H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC dc = CreateCompatibleDC(NULL);
        void* bits;
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
        HGDIOBJ old = SelectObject(dc, bmp);
        memset(bits, 0xFF, CASE_W * CASE_H * 4);
        kCases[i].fn(dc);
        GdiFlush();
        char path[1024];
        snprintf(path, sizeof path, "%s\\%s.ppm", argv[1], kCases[i].name);
        FILE* f = fopen(path, "wb");
        if (!f) return 2;
        fprintf(f, "P6\n%d %d\n255\n", CASE_W, CASE_H);
        for (int k = 0; k < CASE_W * CASE_H; k++) {
            unsigned v = ((unsigned*)bits)[k];
            unsigned char rgb[3] = {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
            fwrite(rgb, 1, 3, f);
        }
        fclose(f);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    {
        BITMAPINFO bi;
        memset(&bi, 0, sizeof bi);
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = CASE_W;
        bi.bmiHeader.biHeight = -CASE_H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC dc = CreateCompatibleDC(NULL);
        void* bits;
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
        HGDIOBJ old = SelectObject(dc, bmp);
        static char text[8192];
        values_case(dc, text, sizeof text);
        char path[1024];
        snprintf(path, sizeof path, "%s\\values.txt", argv[1]);
        FILE* f = fopen(path, "wb");
        if (!f) return 2;
        fputs(text, f);
        fclose(f);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    return 0;
}
