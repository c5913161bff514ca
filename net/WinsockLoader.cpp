#include "net/WinsockLoader.h"

namespace {

const int kWsaEOpNotSupp = 10045;
const int kWsaVerNotSupported = 10092;

const char* const kFunctionNames[] = {
    "WSAStartup", "WSACleanup", "socket", "shutdown", "closesocket", "getsockname", "inet_addr", "inet_ntoa",
    "gethostbyname", "connect", "bind", "listen", "accept", "recv", "send", "recvfrom", "sendto", "select",
    "htons", "ntohs", "WSAAsyncSelect", "WSAGetLastError", "WSASetLastError", "__WSAFDIsSet",
};
const int kFunctionCount = sizeof kFunctionNames / sizeof kFunctionNames[0];
enum { kWSAStartup = 0, kWSACleanup = 1 };

typedef int(WINAPI* PFN_WSASTARTUP)(WORD, LPWSADATA);
typedef int(WINAPI* PFN_WSACLEANUP)();

volatile LONG s_refCount = 0;
HMODULE s_library = nullptr;
FARPROC s_functions[kFunctionCount];

void Unload()
{
    if (s_library)
        FreeLibrary(s_library);
    s_library = nullptr;
    memset(s_functions, 0, sizeof s_functions);
}

} // namespace

int LoadWinsock(WSADATA* data)
{
    if (InterlockedIncrement(&s_refCount) > 1)
        return s_library ? 0 : kWsaEOpNotSupp;
    int error = 0;
    if (!s_library) {
        s_library = LoadLibraryA("wsock32.dll");
        if (!s_library) {
            error = kWsaEOpNotSupp;
        } else {
            for (int i = 0; i < kFunctionCount; ++i) {
                s_functions[i] = GetProcAddress(s_library, kFunctionNames[i]);
                if (!s_functions[i])
                    error = kWsaEOpNotSupp;
            }
        }
    }
    if (error == 0) {
        WSADATA local;
        WSADATA* record = data ? data : &local;
        PFN_WSASTARTUP startup = reinterpret_cast<PFN_WSASTARTUP>(reinterpret_cast<void*>(s_functions[kWSAStartup]));
        int r = startup(MAKEWORD(1, 1), record);
        if (r != 0) {
            error = r;
        } else if (LOBYTE(record->wVersion) != 1 || HIBYTE(record->wVersion) != 1) {
            reinterpret_cast<PFN_WSACLEANUP>(reinterpret_cast<void*>(s_functions[kWSACleanup]))();
            error = kWsaVerNotSupported;
        }
    }
    if (error != 0) {
        Unload();
        InterlockedDecrement(&s_refCount);
    }
    return error;
}
