#include "app/install/ProxySettings.h"

#include "platform/Vidizizuvu/SealedText.h"

namespace {

const char kLoginKey[] = "Login";
const char kServerValue[] = "ProxyServer";
const char kUserValue[] = "ProxyUser";
const char kPasswordValue[] = "ProxyPasswd";
const char kUseProxyValue[] = "UseProxy";
// A host name, a user name or a sealed password is far shorter; a longer
// value is not one of ours and reads as missing.
const DWORD kMaxValueBytes = 4096;

void Wipe(CString& text)
{
    const int length = text.GetLength();
    if (length > 0) {
        SecureZeroMemory(text.GetBuffer(), static_cast<size_t>(length));
        text.ReleaseBuffer(0);
    }
    text.Empty();
}

// A REG_SZ value read in two calls, size then text; empty when missing, of
// another type or too long.
CString ReadString(HKEY key, const char* name)
{
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExA(key, name, NULL, &type, NULL, &bytes) != ERROR_SUCCESS || type != REG_SZ || bytes == 0
        || bytes > kMaxValueBytes)
        return CString();
    // One zero byte beyond the value: a stored text need not end in one.
    std::vector<char> buffer(static_cast<size_t>(bytes) + 1, '\0');
    DWORD read = bytes;
    if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) != ERROR_SUCCESS
        || type != REG_SZ || read > bytes)
        return CString();
    CString text(buffer.data());
    SecureZeroMemory(buffer.data(), buffer.size());
    return text;
}

// TRUE when "UseProxy" is a 4-byte DWORD holding 0.
BOOL IsDirectChosen(HKEY key)
{
    DWORD type = 0;
    DWORD value = 1;
    DWORD bytes = sizeof value;
    return RegQueryValueExA(key, kUseProxyValue, NULL, &type, reinterpret_cast<BYTE*>(&value), &bytes) == ERROR_SUCCESS
        && type == REG_DWORD && bytes == sizeof value && value == 0;
}

} // namespace

CProxySettings::CProxySettings() : m_mode(kProxySystem) {}

CProxySettings::~CProxySettings() { Clear(); }

void CProxySettings::Clear()
{
    m_mode = kProxySystem;
    Wipe(m_server);
    Wipe(m_user);
    Wipe(m_password);
}

BOOL CProxySettings::ReadProxySettings()
{
    CWinApp* app = AfxGetApp();
    if (app == NULL || app->m_pszRegistryKey == NULL || app->m_pszProfileName == NULL) {
        Clear();
        return TRUE;
    }
    CString path;
    path.Format("Software\\%s\\%s", app->m_pszRegistryKey, app->m_pszProfileName);
    return ReadProxySettings(path);
}

BOOL CProxySettings::ReadProxySettings(const char* appKeyPath)
{
    Clear();
    if (appKeyPath == NULL)
        return TRUE;
    // Reading opens, never creates: without the key the settings stay empty.
    CString path;
    path.Format("%s\\%s", appKeyPath, kLoginKey);
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return TRUE;

    m_server = ReadString(key, kServerValue);
    m_user = ReadString(key, kUserValue);
    CString sealed = ReadString(key, kPasswordValue);
    const BOOL direct = IsDirectChosen(key);
    RegCloseKey(key);

    if (!sealed.IsEmpty()) {
        std::string plain;
        const bool opened = OpenText(plain, sealed);
        Wipe(sealed);
        if (!opened) {
            Clear();
            return FALSE;
        }
        m_password = plain.c_str();
        if (!plain.empty())
            SecureZeroMemory(&plain[0], plain.size());
    }
    if (direct)
        m_mode = kProxyDirect;
    else
        m_mode = m_server.IsEmpty() ? kProxySystem : kProxyNamed;
    return TRUE;
}

int CProxySettings::GetProxyConfig(CString& server, CString& user, CString& password) const
{
    server.Empty();
    user.Empty();
    password.Empty();
    if (m_mode == kProxyNamed) {
        server = m_server;
        user = m_user;
        password = m_password;
    }
    return m_mode;
}
