#pragma once
// Receivers of engine messages. A listener is in the one process-wide list exactly as long as it
// exists; a broadcast offers a message to every listener in list order. A sender that needs a
// single receiver calls it directly instead.

#include <cstdint>
#include <vector>

#include "foundation/messages/message.h"

class CMessageListener {
public:
    CMessageListener();
    virtual ~CMessageListener();
    CMessageListener(const CMessageListener&) = delete;
    CMessageListener& operator=(const CMessageListener&) = delete;

    // True when the listener handled the message.
    virtual bool OnMessage(CMessage& message) = 0;
};

// A listener that forwards the messages of one type id, or of every type, to a member function
// of its owner.
template <typename Owner>
class CMemberMessageListener : public CMessageListener {
public:
    static constexpr uint32_t kAnyType = 0xFFFFFFFF;
    using Callback = bool (Owner::*)(CMessage& message);

    CMemberMessageListener(Owner* owner, Callback callback, uint32_t typeId = kAnyType)
        : m_Owner(owner), m_Callback(callback), m_TypeId(typeId) {}

    bool OnMessage(CMessage& message) override;

private:
    Owner* m_Owner;
    Callback m_Callback;
    uint32_t m_TypeId;
};

class CMessageListenerList {
public:
    // The process-wide list, built on first use.
    static CMessageListenerList& Get();

    // Calls every listener, also after one has handled the message, and also those added during
    // the broadcast; true when any handled it. The message's handled word is not touched.
    bool Broadcast(CMessage& message);

    void Add(CMessageListener* listener);
    // Removes the first occurrence.
    void Remove(CMessageListener* listener);
    size_t GetCount() const;

private:
    std::vector<CMessageListener*> m_Listeners;
    // While a broadcast runs, removed entries become null and are swept afterwards, so that a
    // listener may be destroyed by another's handler without skipping or repeating anyone.
    int m_BroadcastDepth = 0;
    bool m_HasRemovedEntries = false;
};

template <typename Owner>
bool CMemberMessageListener<Owner>::OnMessage(CMessage& message) {
    if (m_TypeId != kAnyType && m_TypeId != message.GetTypeId())
        return false;
    return (m_Owner->*m_Callback)(message);
}
