#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/user/user.h"

namespace win {

void Sleep(DWORD ms) {
    // No caller here waits long; a wild argument must not stall the host.
    constexpr DWORD kMaxSleep = 60000;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kMaxSleep)));
}

}  // namespace win
