// The pump request in Octave's graphics event queue (see wait_hook.h).
//
// This is the one file of the host that uses the interpreter's C++ interface
// instead of MEX: the graphics event queue (gh_manager::post_function) is
// how Octave's own toolkit threads hand work to the interpreter's thread, and
// MEX offers no way in. Everything else stays MEX.
//
// It is compiled as C++17 (octave/build.cmake): the interpreter's headers are
// written for the standard Octave itself is built with, and under C++20
// clang rejects them (symscope.h uses vector<symbol_scope> while the class is
// still incomplete, which C++20's constexpr vector makes an error).
#include "host/octave/wait_hook.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

// The interpreter's headers, after the standard ones.
#include "graphics.h"
#include "interpreter.h"

namespace {

// After the interpreter has run a request, the next one goes in this much
// later: inside pause the interpreter looks at its queue every 100 ms
// anyway, and at the prompt or in a drawnow loop this bounds the pumping to
// about a hundred rounds a second.
constexpr auto kRequestInterval = std::chrono::milliseconds(10);

struct WaitHookState {
    // Normally stopped when the gateway is cleared; a process that ends
    // without that must not end in std::terminate for a running thread.
    ~WaitHookState() {
        {
            std::lock_guard<std::mutex> guard(lock);
            running = false;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }

    std::mutex lock;
    std::condition_variable changed;
    std::thread thread;
    bool running = false;  // the thread should keep a request queued
    bool queued = false;   // a request sits in the interpreter's queue
    void (*pump)() = nullptr;
    octave::gh_manager* queue = nullptr;  // the interpreter's graphics event queue
};

WaitHookState& Hook() {
    static WaitHookState state;
    return state;
}

// Runs on the interpreter's thread, from the graphics event queue.
void RunRequest(void*) {
    WaitHookState& s = Hook();
    void (*pump)() = nullptr;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.queued = false;
        if (s.running) pump = s.pump;
    }
    s.changed.notify_all();
    // Outside the lock: the pump runs commands, and a command may delete the
    // last control, which stops this hook.
    if (pump) pump();
}

// Never waits for the interpreter's lock: the interpreter may hold it for
// long (a figure being drawn), and a thread blocked on it could not be
// stopped. A busy lock is tried again after the interval.
bool TryPost(octave::gh_manager& queue) {
    if (!queue.try_lock()) return false;
    queue.post_function(&RunRequest, nullptr);
    queue.unlock();
    return true;
}

void KeepRequestQueued() {
    WaitHookState& s = Hook();
    std::unique_lock<std::mutex> guard(s.lock);
    while (s.running) {
        if (s.queued) {
            s.changed.wait(guard, [&] { return !s.running || !s.queued; });
            if (!s.running) break;
            s.changed.wait_for(guard, kRequestInterval, [&] { return !s.running; });
            continue;
        }
        // Marked before it is posted: the interpreter may run it at once.
        s.queued = true;
        octave::gh_manager* queue = s.queue;
        guard.unlock();
        const bool posted = TryPost(*queue);
        guard.lock();
        if (!posted) {
            s.queued = false;
            s.changed.wait_for(guard, kRequestInterval, [&] { return !s.running; });
        }
    }
}

}  // namespace

bool StartWaitHook(void (*pump)()) {
    WaitHookState& s = Hook();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.running) return true;
    octave::interpreter* interpreter = octave::interpreter::the_interpreter();
    if (!interpreter || !pump) return false;
    s.queue = &interpreter->get_gh_manager();
    s.pump = pump;
    s.running = true;
    // Signals (Ctrl-C above all) stay with the interpreter's thread: the
    // thread starts with every signal blocked.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    try {
        s.thread = std::thread(&KeepRequestQueued);
    } catch (const std::system_error&) {
        s.running = false;  // no thread to be had: the prompt's own hook pumps
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return s.running;
}

void StopWaitHook() {
    WaitHookState& s = Hook();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.running) return;
        s.running = false;
    }
    s.changed.notify_all();
    if (s.thread.joinable()) s.thread.join();
}
