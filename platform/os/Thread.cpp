/*
 * Runs a body on a POSIX thread, and blocks callers on a condition variable until a one-place
 * semaphore is free.
 */
#include "platform/os/Thread.h"

#include <chrono>
#include <thread>
#include <utility>

namespace plat {

void SleepMilliseconds(int iMilliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(iMilliseconds));
}

// std::thread can report a failed start only by throwing.
bool Thread::Start(std::function<void()> body) {
    // A second start would replace m_Body while the running thread may still be inside it.
    if (m_bStarted) {
        return false;
    }
    const auto pfnEntry = [](void *pThread) -> void * {
        static_cast<Thread *>(pThread)->m_Body();
        return nullptr;
    };
    m_Body = std::move(body);
    m_bStarted = pthread_create(&m_Handle, nullptr, pfnEntry, this) == 0;
    return m_bStarted;
}

void Thread::Join() {
    if (std::exchange(m_bStarted, false)) {
        pthread_join(m_Handle, nullptr);
    }
}

void Semaphore::Acquire() {
    std::unique_lock lock(m_Mutex);
    // The flag is tested again after a wake, so a spurious one just waits on.
    m_Released.wait(lock, [this] { return !m_bTaken; });
    m_bTaken = true;
}

bool Semaphore::Release() {
    const std::lock_guard lock(m_Mutex);
    m_Released.notify_one();
    return std::exchange(m_bTaken, false);
}

} // namespace plat
