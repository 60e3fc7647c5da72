/*
 * Starts and joins a worker thread, whose semaphore exists from Start until Stop has joined.
 */
#include "audio/Thread.h"

Thread::~Thread() {
    Stop();
}

void Thread::Start() {
    if (m_bHasThread) {
        Stop();
    }
    // Flag and semaphore must be ready first, since Run may use them at once.
    m_bRunning = true;
    m_pSemaphore = std::make_unique<plat::Semaphore>();
    m_bHasThread = m_Thread.Start([this] { Run(); });
    if (!m_bHasThread) {
        m_bRunning = false;
    }
}

void Thread::Stop() {
    if (m_bHasThread) {
        Lock();
        m_bRunning = false;
        Unlock();
        WakeSleep();
        m_Thread.Join();
        m_bHasThread = false;
    }
    // Closed after the join, as the body may lock until then.
    m_pSemaphore.reset();
}

void Thread::Lock() {
    if (m_pSemaphore) {
        m_pSemaphore->Acquire();
    }
}

void Thread::Unlock() {
    if (m_pSemaphore) {
        m_pSemaphore->Release();
    }
}
