#include "app/EventHandler.h"

#include "app/Listener.h"

#include <algorithm>

void TEventHandler::Broadcast(TEventCode code, TObject* object, const QString& text) {
    // Entries added during the broadcast are not visited by it; entries removed during it
    // are empty (nullptr) and skipped.
    const size_t count = m_listeners.size();
    ++m_broadcastDepth;
    struct DepthGuard {
        TEventHandler* handler;
        ~DepthGuard() {
            if (--handler->m_broadcastDepth == 0)
                handler->Compact();
        }
    } guard{this};
    for (size_t i = 0; i < count && i < m_listeners.size(); ++i) {
        if (IListener* listener = m_listeners[i])
            listener->Notify(code, object, text);
    }
}

void TEventHandler::AddListener(IListener* listener) {
    m_listeners.push_back(listener);
}

void TEventHandler::RemoveListener(const QString& name) {
    for (size_t i = m_listeners.size(); i-- > 0;) {
        if (m_listeners[i] && m_listeners[i]->GetName() == name) {
            m_listeners[i] = nullptr;
            m_hasEmptyEntries = true;
        }
    }
    Compact();
}

void TEventHandler::Clear() {
    std::fill(m_listeners.begin(), m_listeners.end(), nullptr);
    m_hasEmptyEntries = true;
    Compact();
}

int TEventHandler::Count() const {
    return int(std::count_if(m_listeners.begin(), m_listeners.end(),
                             [](IListener* listener) { return listener != nullptr; }));
}

void TEventHandler::Compact() {
    // A running broadcast walks the list by index: keep the positions until it is done.
    if (m_broadcastDepth > 0 || !m_hasEmptyEntries)
        return;
    std::erase(m_listeners, nullptr);
    m_hasEmptyEntries = false;
}
