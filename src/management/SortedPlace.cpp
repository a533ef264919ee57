/*
 * Binary search over count items with the one at skip left out, returning how many of the others
 * come before.
 */
#include "management/SortedPlace.h"

int TSortedPlace::Find(int count, int skip, const std::function<bool(int at)>& before) {
    const bool skipping = skip >= 0 && skip < count;
    int low = 0;
    int high = count - (skipping ? 1 : 0);
    while (low < high) {
        const int middle = (low + high) / 2;
        // Indices at or after skip shift up by one, so the old place is never tested.
        if (before(skipping && middle >= skip ? middle + 1 : middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
