#pragma once

#include <functional>

// Where one changed item goes among items kept in order, found by halving.
class TSortedPlace {
public:
    // The changed item's place among count items in order, the one at skip (its old
    // place, -1 for none) left out: how many of the others come before it. before(at)
    // tells whether the item at that index comes before the changed one.
    static int Find(int count, int skip, const std::function<bool(int at)>& before);
};
