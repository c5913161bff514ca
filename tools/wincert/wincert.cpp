// wincert: a console helper for the test Wine prefix.
//
//   wincert add FILE.der      puts the certificate into the local machine's
//                             "Root" store of the prefix (an existing copy is
//                             replaced); prints "added"
//   wincert request URL [TOKEN]
//                             one POST as the client makes its token request
//                             (WinINet, PRECONFIG access, HTTP/1.0, secure, no
//                             cache); prints "status N" with the HTTP status,
//                             or "error N" with the WinINet error number
//
// Exit code: 0 when the step ran (whatever the status), 1 on an error, 2 on
// bad arguments.
#include <windows.h>
#include <wincrypt.h>
#include <wininet.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kMaxCertificateBytes = 1u << 20;

int Fail(const char* what, DWORD code) {
    std::printf("error %lu\n", static_cast<unsigned long>(code));
    std::fprintf(stderr, "wincert: %s failed (%lu)\n", what, static_cast<unsigned long>(code));
    return 1;
}

bool ReadFileBytes(const char* path, std::vector<BYTE>& out) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxCertificateBytes;
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size();
    }
    CloseHandle(file);
    return ok;
}

int AddRoot(const char* path) {
    std::vector<BYTE> der;
    if (!ReadFileBytes(path, der)) return Fail("reading the certificate", GetLastError());
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                     CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) return Fail("CertOpenStore", GetLastError());
    BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                                  static_cast<DWORD>(der.size()),
                                                  CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    DWORD error = GetLastError();
    CertCloseStore(store, 0);
    if (!added) return Fail("CertAddEncodedCertificateToStore", error);
    std::printf("added\n");
    return 0;
}

std::wstring Widen(const char* text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

int Request(const char* url_text, const char* token) {
    std::wstring url = Widen(url_text);
    wchar_t host[256] = {};
    wchar_t path[2048] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = ARRAYSIZE(host);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = ARRAYSIZE(path);
    if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts)) return Fail("InternetCrackUrl", GetLastError());

    HINTERNET net = InternetOpenW(L"wincert", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!net) return Fail("InternetOpen", GetLastError());
    int result = 1;
    HINTERNET connection = InternetConnectW(net, host, parts.nPort, nullptr, nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 1);
    if (!connection) {
        result = Fail("InternetConnect", GetLastError());
    } else {
        const DWORD flags = INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
        HINTERNET request = HttpOpenRequestW(connection, L"POST", path, L"HTTP/1.0", nullptr, nullptr,
                                             flags, 1);
        if (!request) {
            result = Fail("HttpOpenRequest", GetLastError());
        } else {
            std::wstring headers = L"Authorization: Bearer " + Widen(token) + L"\r\n";
            if (!HttpSendRequestW(request, headers.c_str(), static_cast<DWORD>(headers.size()), nullptr, 0)) {
                result = Fail("HttpSendRequest", GetLastError());
            } else {
                DWORD status = 0;
                DWORD size = sizeof(status);
                if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                                    nullptr)) {
                    result = Fail("HttpQueryInfo", GetLastError());
                } else {
                    std::printf("status %lu\n", static_cast<unsigned long>(status));
                    char buffer[4096];
                    DWORD got = 0;
                    while (InternetReadFile(request, buffer, sizeof(buffer), &got) && got > 0) {
                        std::fwrite(buffer, 1, got, stdout);
                    }
                    std::printf("\n");
                    result = 0;
                }
            }
            InternetCloseHandle(request);
        }
        InternetCloseHandle(connection);
    }
    InternetCloseHandle(net);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "add") return AddRoot(argv[2]);
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "request")
        return Request(argv[2], argc == 4 ? argv[3] : "T0K");
    std::fprintf(stderr, "usage: wincert add FILE.der | wincert request URL [TOKEN]\n");
    return 2;
}
