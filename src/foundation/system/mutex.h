#pragma once
// A lock interface and the one lock of the foundation behind it. A thread may take a Mutex it
// already holds again, and must release it as often.

#include <memory>
#include <mutex>

class Lockable {
public:
    virtual ~Lockable() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class Mutex : public Lockable {
public:
    void Lock() override { m_Mutex.lock(); }
    void Unlock() override { m_Mutex.unlock(); }

private:
    std::recursive_mutex m_Mutex;
};

std::unique_ptr<Lockable> CreateMutexObject();
