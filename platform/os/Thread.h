// platform/os/Thread.h: a worker thread, the semaphore that guards its data, and sleeping
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include <pthread.h>

#include "platform/os/NoCopy.h"

namespace plat {

void SleepMilliseconds(int iMilliseconds);

class Thread : NoCopy {
public:
    ~Thread() { Join(); }

    // False when the system has no thread to give, or this one has not been joined yet.
    bool Start(std::function<void()> body);

    // Waits for the body to return; nothing when no thread was started.
    void Join();

private:
    std::function<void()> m_Body;
    pthread_t m_Handle = {};
    bool m_bStarted = false;
};

// Its count starts at one and never exceeds it. Unlike a mutex, any thread may release it.
class Semaphore : NoCopy {
public:
    void Acquire();

    // False when the count was one already.
    bool Release();

private:
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    bool m_bTaken = false;
};

} // namespace plat
