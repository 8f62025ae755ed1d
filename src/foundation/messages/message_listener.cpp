#include "foundation/messages/message_listener.h"

#include <algorithm>

CMessageListener::CMessageListener() {
    CMessageListenerList::Get().Add(this);
}

CMessageListener::~CMessageListener() {
    CMessageListenerList::Get().Remove(this);
}

CMessageListenerList& CMessageListenerList::Get() {
    static CMessageListenerList list;
    return list;
}

size_t CMessageListenerList::GetCount() const {
    return m_Listeners.size() -
           static_cast<size_t>(std::count(m_Listeners.begin(), m_Listeners.end(), nullptr));
}

void CMessageListenerList::Add(CMessageListener* listener) {
    m_Listeners.push_back(listener);
}

void CMessageListenerList::Remove(CMessageListener* listener) {
    const auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found == m_Listeners.end())
        return;
    if (m_BroadcastDepth > 0) {
        *found = nullptr;
        m_HasRemovedEntries = true;
    } else {
        m_Listeners.erase(found);
    }
}

bool CMessageListenerList::Broadcast(CMessage& message) {
    ++m_BroadcastDepth;
    bool handled = false;
    // The count is read anew for every listener, so that one added meanwhile is called too.
    for (size_t k = 0; k < m_Listeners.size(); ++k)
        if (CMessageListener* listener = m_Listeners[k])
            handled |= listener->OnMessage(message);
    if (--m_BroadcastDepth == 0 && m_HasRemovedEntries) {
        std::erase(m_Listeners, nullptr);
        m_HasRemovedEntries = false;
    }
    return handled;
}
