/* Runs every case of the user behaviour tables with the real USER and writes
   each case's lines to NAME.txt in the folder given as the only argument. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "edit_cases.inc"
#include "window_cases.inc"

static int run(const struct user_case* cases, size_t count, HWND parent, const char* folder) {
    static char out[16384];
    for (size_t i = 0; i < count; i++) {
        out[0] = 0;
        cases[i].fn(parent, out, sizeof out);
        char path[1024];
        snprintf(path, sizeof path, "%s\\%s.txt", folder, cases[i].name);
        FILE* f = fopen(path, "wb");
        if (!f) return 3;
        fputs(out, f);
        fclose(f);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "UserCasesParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "UserCasesParent", "parent", WS_POPUP | WS_VISIBLE, 100, 100,
                                  400, 300, NULL, NULL, NULL, NULL);
    if (!parent) return 2;
    int rc = run(kEditCases, sizeof kEditCases / sizeof kEditCases[0], parent, argv[1]);
    if (rc == 0)
        rc = run(kWindowCases, sizeof kWindowCases / sizeof kWindowCases[0], parent, argv[1]);
    DestroyWindow(parent);
    return rc;
}
