/*
 * Walks the system's interface list and sorts the usable IPv4 and IPv6 interfaces into carrier or
 * local-area, by name prefix. A failed query counts as not reachable.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <string_view>

#include "engine/net/Net.h"

namespace engine::net {
namespace {

bool IsCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "rmnet", "ccmni"}) {
        // substr stops at the end of a shorter name, so "lo" simply fails to match.
        if (name.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

}  // namespace

NetworkReachability ReadNetworkReachability() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return NetworkReachability::NotReachable;
    }
    NetworkReachability found = NetworkReachability::NotReachable;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if (!i->ifa_addr || (flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) {
            continue;
        }
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) {
            continue;
        }
        // A local-area interface wins and ends the search, while a carrier one is only remembered:
        // rmnet0 followed by wlan0 gives ViaLocalAreaNetwork.
        if (!IsCarrierInterface(i->ifa_name)) {
            found = NetworkReachability::ViaLocalAreaNetwork;
            break;
        }
        found = NetworkReachability::ViaCarrierDataNetwork;
    }
    freeifaddrs(interfaces);
    return found;
}

}  // namespace engine::net
