// The process-wide block through which the container and its ICs exchange the
// arguments and results of a command, and the command codes themselves.
#pragma once

#include <cstddef>

// Command codes, sent as the low word of WM_COMMAND's wParam to an IC's id.
constexpr int ICCMD_GETVALUE = 5000;
constexpr int ICCMD_SETVALUE = 5001;
constexpr int ICCMD_GETSTRING = 5002;
constexpr int ICCMD_SETSTRING = 5003;
constexpr int ICCMD_GETARRAY = 5004;
constexpr int ICCMD_SETARRAY_BEGIN = 5005;
constexpr int ICCMD_SETARRAY_END = 5006;
// A refresh counts only when wParam and lParam are both 9999.
constexpr int ICCMD_REFRESH = 9999;
// lParam of every command send other than the refresh.
constexpr int ICCMD_LPARAM = 1;

// lParam of the WM_COMMAND an input IC sends its container after the user
// operated it (wParam is the IC's id).
constexpr int ICNOTIFY_OPERATED = 1000;

constexpr std::size_t kCommandValueCount = 4;
constexpr std::size_t kCommandTextSize = 8192;  // including the terminating NUL

struct ICCommandBlock {
    double values[kCommandValueCount];
    char text[kCommandTextSize];  // always NUL-terminated
    // Counts every SetCommandValues call. The container compares it around a
    // send to tell an IC that answered from one that left the block alone,
    // which the values alone cannot show when the answer equals the argument.
    unsigned long valueWrites;
};

// The one block of the process: zero at start, never reset.
extern ICCommandBlock g_commandBlock;

// Both sides write the four values only through SetCommandValues, so that
// every answer is counted.
void SetCommandValues(double a, double b, double c, double d);
void GetCommandValues(double* a, double* b, double* c, double* d);  // null outputs are skipped

// Copies text into the block's text, cut to kCommandTextSize - 1 bytes; null
// reads as the empty text. Every writer of the block's text goes through it.
void SetCommandText(const char* text);
// Copies the block's text into dst (of dstSize bytes, cut and terminated).
void GetCommandText(char* dst, std::size_t dstSize);
