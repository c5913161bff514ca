// What the player chose to remember between runs (login id and password,
// the last account, world and character, the publisher login values), kept
// in the application's registry profile; and the short messages the server
// sends during login. Credentials are held and stored only in sealed form.
#pragma once

class CLoginSettings {
public:
    CLoginSettings();

    // Reads the section of the application's profile.
    void Load(LPCSTR section);
    // Writes the save flag, and the sealed id and password only while the
    // save flag is set (otherwise both stored values are cleared); with
    // writeSelection also the sealed selection of account, world and character.
    void Save(LPCSTR section, BOOL writeSelection);
    void SaveQx(LPCSTR section);

    // Setters seal the plain text (an empty text clears the value); getters
    // open it (empty when it does not open).
    void SetLoginId(LPCSTR plain) { Seal(m_loginId, plain); }
    void SetPassword(LPCSTR plain) { Seal(m_password, plain); }
    void SetQxRk(LPCSTR plain) { Seal(m_qxRk, plain); }
    void SetQxId(LPCSTR plain) { Seal(m_qxId, plain); }
    void SetQxPass(LPCSTR plain) { Seal(m_qxPass, plain); }
    BOOL GetLoginId(CString& out) const { return Open(out, m_loginId); }
    BOOL GetPassword(CString& out) const { return Open(out, m_password); }
    BOOL GetQxRk(CString& out) const { return Open(out, m_qxRk); }
    BOOL GetQxId(CString& out) const { return Open(out, m_qxId); }
    BOOL GetQxPass(CString& out) const { return Open(out, m_qxPass); }

    // The plain selection text of the three numbers (24 characters, reversed).
    static CString FormatSelection(int character, int world, int account);
    // FALSE, with all three 0, for any text that is not 24 characters long.
    static BOOL ParseSelection(const CString& text, int* character, int* world, int* account);

    // Plain fields the login scenes read and set directly.
    int m_lastAccount;
    int m_lastWorld;
    int m_lastCharacter;
    BOOL m_save;

private:
    static void Seal(CString& field, LPCSTR plain);
    static BOOL Open(CString& out, const CString& sealed);

    CString m_loginId;
    CString m_password;
    CString m_qxRk;
    CString m_qxId;
    CString m_qxPass;
};

// The one instance, created on first use.
CLoginSettings& GetLoginSettings();

class CLoginMessageInfo : public CObject {
public:
    CLoginMessageInfo() : m_id(-1) {}
    CLoginMessageInfo(const CLoginMessageInfo& other) : CObject(), m_id(other.m_id), m_text(other.m_text) {}
    CLoginMessageInfo& operator=(const CLoginMessageInfo& other)
    {
        m_id = other.m_id;
        m_text = other.m_text;
        return *this;
    }

    void SetId(int id) { m_id = id; }
    void SetText(const wchar_t* text) { m_text = text; }
    int GetId() const { return m_id; }
    const CStringW& GetText() const { return m_text; }

private:
    int m_id;
    CStringW m_text;
};

class CLoginMessageInfoArray : public CArray<CLoginMessageInfo, const CLoginMessageInfo&> {
public:
    CLoginMessageInfoArray() : m_newMessages(FALSE) {}

    // By id, then by text (UTF-16 units in order, a prefix first).
    void Sort();
    void SetNewFlag(BOOL value) { m_newMessages = value; }
    BOOL GetNewFlag() const { return m_newMessages; }

private:
    BOOL m_newMessages;
};
