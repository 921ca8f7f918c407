#include "vorx/std/sys/io/sockaddr.hpp"

#include <endian.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vorx::sys::io {

static_assert(INET_FAMILY == AF_INET && INET6_FAMILY == AF_INET6);
static_assert(sizeof(in_addr) == IN_ADDR_SIZE && sizeof(in6_addr) == IN6_ADDR_SIZE);
static_assert(sizeof(sockaddr_in) == SOCKADDR_IN_SIZE && sizeof(sockaddr_in6) == SOCKADDR_IN6_SIZE);
// htons is no constant expression here; it swaps exactly on a little-endian
// C library.
static_assert(network_order(0x1234) == (__BYTE_ORDER == __LITTLE_ENDIAN ? 0x3412 : 0x1234));

}  // namespace vorx::sys::io
