#pragma once

#include "app/EventCode.h"

#include <QString>

class TObject;

// A form that listens on a dispatcher. The name identifies it for removal; the object of
// an event belongs to the sender and is valid only during the call.
class IListener {
public:
    virtual ~IListener() = default;
    virtual QString GetName() const = 0;
    virtual void Notify(TEventCode code, TObject* object, const QString& text) = 0;
};
