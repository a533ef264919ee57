#pragma once

// What the global context needs to know of the data store without linking it: whether a
// database is open.
class IOpenState {
public:
    virtual ~IOpenState() = default;
    virtual bool IsOpen() const = 0;
};
