#pragma once

#include "app/EventCode.h"

#include <QString>

#include <vector>

class IListener;
class TObject;

// A dispatcher: delivers each event synchronously to its listeners in the order they were
// added. A listener may broadcast while handling an event (the nested broadcast completes
// first). Listeners are not owned. One removed while a broadcast runs is never called
// again: its entry is emptied at once and the list compacted when no broadcast runs.
class TEventHandler {
public:
    virtual ~TEventHandler() = default;

    virtual void Broadcast(TEventCode code, TObject* object = nullptr,
                           const QString& text = QString());
    // Appends the listener; the same listener may be added twice.
    void AddListener(IListener* listener);
    // Removes every entry whose name equals the given one exactly.
    void RemoveListener(const QString& name);
    // Removes every entry (program end).
    void Clear();

    // Number of listeners held.
    int Count() const;

private:
    void Compact();

    std::vector<IListener*> m_listeners;
    int m_broadcastDepth = 0;
    bool m_hasEmptyEntries = false;
};
