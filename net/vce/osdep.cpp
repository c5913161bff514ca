// WinSock wrappers of the kit.
#include "net/vce/vce_internal.h"

namespace {

char s_osErrorText[128];

void KeepOsError()
{
    snprintf(s_osErrorText, sizeof s_osErrorText, "WSA error %d", WSAGetLastError());
}

} // namespace

const char* vce_os_error_text() { return s_osErrorText; }

int vce_winsock_start()
{
    WSADATA data;
    return WSAStartup(MAKEWORD(1, 1), &data) == 0 ? 0 : VCE_EWINSOCK;
}

int vce_socket_set_nonblock(SOCKET s)
{
    u_long on = 1;
    if (ioctlsocket(s, FIONBIO, &on) != 0) {
        KeepOsError();
        vce_log_error("osdep.c: cannot ioctlsocket for FIONBIO\n");
        return VCE_EFCNTL;
    }
    return 0;
}

int vce_socket_set_keepalive(SOCKET s)
{
    BOOL on = TRUE;
    if (setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
        KeepOsError();
        return VCE_ESETSOCKOPT;
    }
    return 0;
}

int vce_socket_set_nodelay(SOCKET s)
{
    BOOL on = TRUE;
    if (setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
        KeepOsError();
        return VCE_ESETSOCKOPT;
    }
    return 0;
}

int vce_set_so_sndbuf(SOCKET s)
{
    const int kDesired = 32768;
    int value = 0;
    int len = sizeof value;
    if (getsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&value), &len) != 0) {
        KeepOsError();
        vce_log_error("vce_set_so_sndbuf: cannot getsockopt():%s\n", s_osErrorText);
        return VCE_EGENERIC;
    }
    if (value < kDesired) {
        int want = kDesired;
        if (setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&want), sizeof want) != 0) {
            KeepOsError();
            vce_log_note("vce_set_so_sndbuf: cannot setsockopt():%s\n", s_osErrorText);
            return VCE_EGENERIC;
        }
        len = sizeof value;
        if (getsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&value), &len) != 0) {
            KeepOsError();
            vce_log_error("vce_set_so_sndbuf: cannot getsockopt():%s\n", s_osErrorText);
            return VCE_EGENERIC;
        }
        if (value < kDesired) {
            vce_log_error("vce_set_so_sndbuf: cannot set SO_SNDBUF to %d ( now %d )\n", kDesired, value);
            return VCE_EGENERIC;
        }
    }
    vce_log_note("vce_set_so_sndbuf: SO_SNDBUF is set %d. desired:%d\n", value, kDesired);
    return 0;
}

int vce_set_so_sndlowat(SOCKET s)
{
    const int kDesired = 16384;
    int want = kDesired;
    // Windows does not support the option: the first step fails and the caller goes on.
    if (setsockopt(s, SOL_SOCKET, SO_SNDLOWAT, reinterpret_cast<const char*>(&want), sizeof want) != 0) {
        KeepOsError();
        vce_log_note("cannot setsockopt(SO_SNDLOWAT):%s\n", s_osErrorText);
        return VCE_EGENERIC;
    }
    int value = 0;
    int len = sizeof value;
    if (getsockopt(s, SOL_SOCKET, SO_SNDLOWAT, reinterpret_cast<char*>(&value), &len) != 0) {
        KeepOsError();
        vce_log_error("cannot getsockopt(SO_SNDLOWAT):%s\n", s_osErrorText);
        return VCE_EGENERIC;
    }
    if (value < kDesired) {
        vce_log_error("cannot set SO_SNDLOWAT to %d\n", kDesired);
        return VCE_EGENERIC;
    }
    return 0;
}

int vce_resolve_host(const char* host, uint32_t* addressNetOrder)
{
    if (!host || !*host) {
        vce_log_error("Fatal:1260 win32 fatal: gethostbyname() error:%s\n", "empty host");
        return VCE_EHOSTNAME;
    }
    unsigned long a = inet_addr(host);
    if (a != INADDR_NONE || strcmp(host, "255.255.255.255") == 0) {
        *addressNetOrder = static_cast<uint32_t>(a);
        return 0;
    }
    hostent* he = gethostbyname(host);
    if (!he || he->h_addrtype != AF_INET || !he->h_addr_list || !he->h_addr_list[0]) {
        KeepOsError();
        vce_log_error("Fatal:1260 win32 fatal: gethostbyname() error:%s\n", s_osErrorText);
        return VCE_EHOSTNAME;
    }
    memcpy(addressNetOrder, he->h_addr_list[0], 4);
    return 0;
}

int vce_socket_connect(SOCKET s, const char* host, uint16_t port, conn_t* conn)
{
    uint32_t address = 0;
    if (vce_resolve_host(host, &address) < 0)
        return VCE_ECONNECT;
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = address;
    if (connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        int e = WSAGetLastError();
        if (e != WSAEWOULDBLOCK && e != WSAEINPROGRESS) {
            KeepOsError();
            return VCE_ECONNECT;
        }
    }
    memcpy(conn->peerAddress, &address, 4);
    conn->peerAddressLength = 4;
    conn->peerPort = port;
    sockaddr_in local;
    int len = sizeof local;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &len) != 0) {
        vce_log_note("Warning: getosockname() fail(connect):%d\n", WSAGetLastError());
        conn->localAddressLength = 0;
    } else {
        memcpy(conn->localAddress, &local.sin_addr, 4);
        conn->localAddressLength = 4;
        conn->localPort = ntohs(local.sin_port);
    }
    return 0;
}

void vce_sockset_clear(vce_sockset* s) { FD_ZERO(&s->set); }

bool vce_sockset_has(const vce_sockset* s, SOCKET sock)
{
    for (u_int i = 0; i < s->set.fd_count; ++i) {
        if (s->set.fd_array[i] == sock)
            return true;
    }
    return false;
}

void vce_sockset_add(vce_sockset* s, SOCKET sock)
{
    if (s->set.fd_count >= static_cast<u_int>(kVceMaxSelectSockets) || vce_sockset_has(s, sock))
        return;
    s->set.fd_array[s->set.fd_count++] = sock;
}

void vce_select(vce_sockset* readSet, vce_sockset* writeSet, vce_sockset* exceptSet)
{
    timeval zero = {0, 0};
    // select refuses empty sets on Windows: leave an empty set empty.
    if (readSet->set.fd_count > 0) {
        if (select(0, &readSet->set, nullptr, nullptr, &zero) == SOCKET_ERROR)
            FD_ZERO(&readSet->set);
    }
    if (writeSet->set.fd_count > 0 || exceptSet->set.fd_count > 0) {
        fd_set* w = writeSet->set.fd_count > 0 ? &writeSet->set : nullptr;
        fd_set* x = exceptSet->set.fd_count > 0 ? &exceptSet->set : nullptr;
        if (select(0, nullptr, w, x, &zero) == SOCKET_ERROR) {
            FD_ZERO(&writeSet->set);
            FD_ZERO(&exceptSet->set);
        }
    }
}
