// audio/Thread.h: a worker thread with a running flag and the semaphore that guards its work
//
// The semaphore, with a count of at most one, serves as a lock that any thread may give back.
// Before Start creates it and after Stop has closed it, Lock and Unlock do nothing.
#pragma once

#include <atomic>
#include <memory>

#include "platform/os/NoCopy.h"
#include "platform/os/Thread.h"

class Thread : plat::NoCopy {
public:
    Thread() = default;
    virtual ~Thread();

    // Stops a thread that runs, then starts Run on a new one. Without a thread to be had,
    // running stays cleared.
    void Start();

    // Clears running under the lock and waits for the thread to end.
    void Stop();

    // The thread body; it loops while running is set.
    virtual int Run() { return 0; }

    void Lock();
    void Unlock();

    bool IsRunning() const { return m_bRunning; }
    bool HasThread() const { return m_bHasThread; }

protected:
    // Ends the body's sleep once running is cleared, so that Stop need not wait it out.
    virtual void WakeSleep() {}

    std::atomic<bool> m_bRunning = false;

private:
    plat::Thread m_Thread;
    bool m_bHasThread = false;
    std::unique_ptr<plat::Semaphore> m_pSemaphore;
};

// Holds a thread's lock for a scope; a null thread is no lock at all.
class ThreadLock : plat::NoCopy {
public:
    explicit ThreadLock(Thread *pThread) : m_pThread(pThread) {
        if (m_pThread) {
            m_pThread->Lock();
        }
    }
    ~ThreadLock() {
        if (m_pThread) {
            m_pThread->Unlock();
        }
    }

private:
    Thread *m_pThread;
};
