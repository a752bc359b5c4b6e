#pragma once

namespace engine {

// Whether the device has a network, as the platform reports it. A setting:
// the program leaves it at the local-area network, a test sets it. While
// not reachable the HTTP client fails every new request at once.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

NetworkReachability network_reachability();
void set_network_reachability(NetworkReachability reachability);
inline bool network_reachable() { return network_reachability() != NetworkReachability::NotReachable; }

// Sets the reachability for a scope and puts the previous one back.
class ScopedNetworkReachability {
public:
    explicit ScopedNetworkReachability(NetworkReachability value) : previous_(network_reachability()) {
        set_network_reachability(value);
    }
    ~ScopedNetworkReachability() { set_network_reachability(previous_); }
    ScopedNetworkReachability(const ScopedNetworkReachability&) = delete;
    ScopedNetworkReachability& operator=(const ScopedNetworkReachability&) = delete;

private:
    NetworkReachability previous_;
};

}  // namespace engine
