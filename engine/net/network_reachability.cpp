/*
 * Keeps one process-wide reachability value in a function-local atomic, so reads and writes from
 * different threads don't race; it starts as local-area network.
 */
#include "engine/net/network_reachability.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<NetworkReachability>& reachability_setting() {
    static std::atomic<NetworkReachability> value{NetworkReachability::ReachableViaLocalAreaNetwork};
    return value;
}
}  // namespace

NetworkReachability network_reachability() { return reachability_setting().load(); }

void set_network_reachability(NetworkReachability reachability) { reachability_setting().store(reachability); }

}  // namespace engine
