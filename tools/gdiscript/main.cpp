// gdiscript IN.txt OUT.ppm [IN2.txt OUT2.ppm ...]: renders gdiscript files
// with the GDI layer into binary PPMs. Stops at the first file that cannot be
// read, naming the file, the line and what is wrong.
#include <cstdio>

#include "script_runner.h"

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: gdiscript IN.txt OUT.ppm [IN.txt OUT.ppm ...]\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const gdiscript::RunResult r = gdiscript::RunScriptFile(argv[i], argv[i + 1]);
        if (r.status != 0) {
            std::fprintf(stderr, "%s\n", r.message.c_str());
            return r.status;
        }
    }
    return 0;
}
