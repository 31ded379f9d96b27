/*
 * Keeps the run's one GlobalState, built on the first call.
 */
#include "services/globals.h"

namespace qpx {

GlobalState& globals()
{
    static GlobalState state;
    return state;
}

} // namespace qpx
