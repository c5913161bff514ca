// The proxy that the repair downloads go through, as the player set it under
// the "Login" key of the application's registry key. The password is stored
// there sealed; it is opened here for the download's use.
#pragma once

class CProxySettings {
public:
    // 0: the system's Internet settings, 1: direct, 2: the named proxy.
    enum EProxyMode { kProxySystem = 0, kProxyDirect = 1, kProxyNamed = 2 };

    CProxySettings();
    ~CProxySettings();

    // Reads the settings of the running application, read-only: a missing key
    // or value means empty settings, never a key created. FALSE when the stored
    // password does not open; the settings are then empty with mode 0.
    BOOL ReadProxySettings();
    // The same under an HKEY_CURRENT_USER-relative application key path.
    BOOL ReadProxySettings(const char* appKeyPath);

    int GetMode() const { return m_mode; }
    const CString& GetServer() const { return m_server; }
    const CString& GetUser() const { return m_user; }
    const CString& GetPassword() const { return m_password; }

    // The mode; the three strings only for the named proxy (empty otherwise).
    int GetProxyConfig(CString& server, CString& user, CString& password) const;

private:
    void Clear();

    int m_mode;
    CString m_server;
    CString m_user;
    CString m_password;
};
