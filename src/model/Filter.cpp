/*
 * Answers a filter for one player by building a one-off TFilterMatcher over it.
 */
#include "model/Filter.h"

#include "model/FilterMatcher.h"

bool TFilter::Matches(const TPlayerInfo& player) const {
    return TFilterMatcher(*this).Matches(player);
}
