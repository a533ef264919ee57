#pragma once

// Common base of everything that travels as the object of an event (records, string
// lists, forms): listeners test the kind with dynamic_cast.
class TObject {
public:
    virtual ~TObject() = default;
};
