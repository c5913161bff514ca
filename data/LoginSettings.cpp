#include "data/LoginSettings.h"

#include "platform/Vidizizuvu/SealedText.h"

namespace {

const char kSaveEntry[] = "save";
const char kLoginIdEntry[] = "login_id";
const char kPasswordEntry[] = "login_pass";
const char kSelectionEntry[] = "prof";
const char kAccountEntry[] = "login_account";
const char kWorldEntry[] = "login_world";
const char kCharacterEntry[] = "login_chara";
const char kQxRkEntry[] = "qx_rk";
const char kQxIdEntry[] = "qx_id";
const char kQxPassEntry[] = "qx_pass";

const int kSelectionDigits = 8;
const int kSelectionChars = 3 * kSelectionDigits;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Eight hex digits; any other character makes the number 0.
int ParseSelectionGroup(const char* group)
{
    DWORD value = 0;
    for (int i = 0; i < kSelectionDigits; ++i) {
        const int digit = HexDigit(group[i]);
        if (digit < 0)
            return 0;
        value = value << 4 | static_cast<DWORD>(digit);
    }
    return static_cast<int>(value);
}

int CompareUnits(const CStringW& a, const CStringW& b)
{
    const int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return static_cast<WORD>(a[i]) < static_cast<WORD>(b[i]) ? -1 : 1;
    }
    return a.GetLength() - b.GetLength();
}

} // namespace

CLoginSettings::CLoginSettings()
    : m_lastAccount(0), m_lastWorld(-1), m_lastCharacter(0), m_save(0)
{
}

CLoginSettings& GetLoginSettings()
{
    static CLoginSettings settings;
    return settings;
}

void CLoginSettings::Seal(CString& field, LPCSTR plain)
{
    std::string sealed;
    field.Empty();
    // A failed seal leaves the value empty, never the plain text.
    if (SealText(sealed, plain))
        field = sealed.c_str();
}

BOOL CLoginSettings::Open(CString& out, const CString& sealed)
{
    std::string plain;
    out.Empty();
    const bool ok = OpenText(plain, sealed);
    if (ok)
        out = plain.c_str();
    if (!plain.empty())
        SecureZeroMemory(&plain[0], plain.size());
    return ok;
}

CString CLoginSettings::FormatSelection(int character, int world, int account)
{
    CString text;
    text.Format("%0*x%0*x%0*x", kSelectionDigits, character, kSelectionDigits, world, kSelectionDigits, account);
    text.MakeReverse();
    return text;
}

BOOL CLoginSettings::ParseSelection(const CString& text, int* character, int* world, int* account)
{
    *character = *world = *account = 0;
    if (text.GetLength() != kSelectionChars)
        return FALSE;
    CString forward(text);
    forward.MakeReverse();
    const char* p = forward;
    *character = ParseSelectionGroup(p);
    *world = ParseSelectionGroup(p + kSelectionDigits);
    *account = ParseSelectionGroup(p + 2 * kSelectionDigits);
    return TRUE;
}

void CLoginSettings::Load(LPCSTR section)
{
    CWinApp* app = AfxGetApp();
    if (app == NULL)
        return;
    m_save = app->GetProfileInt(section, kSaveEntry, m_save);
    m_loginId.Empty();
    m_password.Empty();
    if (m_save) {
        m_loginId = app->GetProfileString(section, kLoginIdEntry, m_loginId);
        m_password = app->GetProfileString(section, kPasswordEntry, m_password);
    }
    m_lastAccount = m_lastWorld = m_lastCharacter = 0;
    const CString sealedSelection = app->GetProfileString(section, kSelectionEntry, "");
    if (sealedSelection.IsEmpty()) {
        m_lastAccount = static_cast<int>(app->GetProfileInt(section, kAccountEntry, 0));
        m_lastWorld = static_cast<int>(app->GetProfileInt(section, kWorldEntry, 0));
        m_lastCharacter = static_cast<int>(app->GetProfileInt(section, kCharacterEntry, 0));
        return;
    }
    CString selection;
    Open(selection, sealedSelection);
    ParseSelection(selection, &m_lastCharacter, &m_lastWorld, &m_lastAccount);
}

void CLoginSettings::Save(LPCSTR section, BOOL writeSelection)
{
    CWinApp* app = AfxGetApp();
    if (app == NULL)
        return;
    app->WriteProfileInt(section, kSaveEntry, m_save);
    // Credentials reach the registry only when the player asked to keep them,
    // and only sealed; otherwise earlier saved ones are cleared.
    app->WriteProfileString(section, kLoginIdEntry, m_save ? (LPCSTR)m_loginId : "");
    app->WriteProfileString(section, kPasswordEntry, m_save ? (LPCSTR)m_password : "");
    if (!writeSelection)
        return;
    app->WriteProfileInt(section, kAccountEntry, 0);
    app->WriteProfileInt(section, kWorldEntry, 0);
    app->WriteProfileInt(section, kCharacterEntry, 0);
    CString sealedSelection;
    Seal(sealedSelection, FormatSelection(m_lastCharacter, m_lastWorld, m_lastAccount));
    app->WriteProfileString(section, kSelectionEntry, sealedSelection);
}

void CLoginSettings::SaveQx(LPCSTR section)
{
    CWinApp* app = AfxGetApp();
    if (app == NULL)
        return;
    app->WriteProfileString(section, kQxRkEntry, m_qxRk);
    app->WriteProfileString(section, kQxIdEntry, m_qxId);
    app->WriteProfileString(section, kQxPassEntry, m_qxPass);
}

void CLoginMessageInfoArray::Sort()
{
    if (GetSize() < 2)
        return;
    std::vector<CLoginMessageInfo> copies(GetData(), GetData() + GetSize());
    RemoveAll();
    std::sort(copies.begin(), copies.end(), [](const CLoginMessageInfo& a, const CLoginMessageInfo& b) {
        if (a.GetId() != b.GetId())
            return a.GetId() < b.GetId();
        return CompareUnits(a.GetText(), b.GetText()) < 0;
    });
    for (const CLoginMessageInfo& info : copies)
        Add(info);
}
