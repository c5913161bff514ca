// What character selection and creation ask of the application, which is
// built above them: its two name strings, its character name, the model load
// flag, the creation permission, the values set when a character enters the
// game, and the service's web pages. The application registers its answers at
// start-up. Without a registered host the strings live here, creation is
// allowed, the entry values go nowhere and no page can be opened.
#pragma once

class ICharaSelectHost
{
public:
    // The service pages a notice may open.
    enum EServicePage
    {
        kHomePage = 0,
        kInformationPage = 1,
    };

    virtual ~ICharaSelectHost() {}

    // The application's creation permission: 0 refuses every creation.
    virtual int GetCreationPermission() = 0;

    // The name of the character selected in the selection panel, and the
    // new name typed in the rename dialog; the scene sends both with its
    // rename and name-check requests.
    virtual CStringW GetSelectedCharaName() = 0;
    virtual void SetSelectedCharaName(LPCWSTR name) = 0;
    virtual CStringW GetNewCharaName() = 0;
    virtual void SetNewCharaName(LPCWSTR name) = 0;
    // The application's character name (the summary page writes the name of
    // the character it creates).
    virtual void SetCharacterName(LPCWSTR name) = 0;

    // 0 while a model's parts change, 1 afterwards.
    virtual void SetModelLoadFlag(int flag) = 0;

    // The server accepted a character: the time the game was entered
    // (seconds) and the connection phase (TRUE: 2 to 3, FALSE: 3 to 2).
    virtual void SetGameEnterTime(__int64 seconds) = 0;
    virtual void SetPlayPhase(BOOL play) = 0;

    // The address of a service page for the client's code page (empty when
    // none is set), and opening an address in the browser.
    virtual CString GetServicePageUrl(EServicePage page) = 0;
    virtual void OpenUrl(LPCSTR address) = 0;

    // The mouse cursor's shape (the body choice view shows shape 8 over a
    // body).
    virtual void SetCursorShape(DWORD shape) = 0;
};

// The answers without an application. The application derives its host
// from it.
class CCharaSelectHost : public ICharaSelectHost
{
public:
    CCharaSelectHost() : m_nCreationPermission(1) {}

    int GetCreationPermission() override { return m_nCreationPermission; }
    void SetCreationPermission(int permission) { m_nCreationPermission = permission; }
    CStringW GetSelectedCharaName() override { return m_selectedName; }
    void SetSelectedCharaName(LPCWSTR name) override { m_selectedName = name != NULL ? name : L""; }
    CStringW GetNewCharaName() override { return m_newName; }
    void SetNewCharaName(LPCWSTR name) override { m_newName = name != NULL ? name : L""; }
    void SetCharacterName(LPCWSTR name) override { m_characterName = name != NULL ? name : L""; }
    const CStringW& GetCharacterName() const { return m_characterName; }
    void SetModelLoadFlag(int) override {}
    void SetGameEnterTime(__int64) override {}
    void SetPlayPhase(BOOL) override {}
    CString GetServicePageUrl(EServicePage) override { return CString(); }
    void OpenUrl(LPCSTR) override {}
    void SetCursorShape(DWORD) override {}

private:
    int m_nCreationPermission;
    CStringW m_selectedName;
    CStringW m_newName;
    CStringW m_characterName;
};

ICharaSelectHost* GetCharaSelectHost();
// NULL puts the default answers back. Returns the previous host.
ICharaSelectHost* SetCharaSelectHost(ICharaSelectHost* host);
