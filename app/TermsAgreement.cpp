#include "app/TermsAgreement.h"

#include <vector>

#include "app/online/MMORPGBaseApp.h"
#include "data/DataFileNames.h"
#include "data/DataFormatConstants.h"
#include "data/mempack/MemPack.h"
#include "net/NetDigests.h"
#include "ui/LineBreaker.h"

namespace {

const char kNoTerms[] = "NONE";
const char kProfileSection[] = "login";

// The agreement mark counts only while the server's local-data notice lets
// the client keep records.
BOOL MayKeepLocalRecords(const CMMORPGBaseApp* app)
{
    return app == NULL || (app->m_nLocalDataNoticeValue != 0 && !app->m_bNoLocalData);
}

} // namespace

CTermsAgreement& GetTermsAgreement()
{
    static CTermsAgreement record;
    return record;
}

BOOL CTermsAgreement::Load(const char* accountName, int accountNumber, UINT entry)
{
    if (!LoadText(entry))
        return FALSE;
    m_strAccountName = accountName != NULL ? accountName : "";
    m_nAccountNumber = accountNumber;
    return TRUE;
}

BOOL CTermsAgreement::LoadText(UINT entry)
{
    m_strTermsId.Empty();
    m_lines.RemoveAll();
    CString path;
    if (!GetDataFileName(kTermsFileIndex, path))
        return FALSE;
    CMemPackDecodeFile file;
    if (!file.OpenEntry(path, entry))
        return FALSE;
    BOOL ok = LoadTextFrom(file.GetImage(), file.GetLength());
    file.Close();
    return ok;
}

BOOL CTermsAgreement::LoadTextFrom(const BYTE* bytes, size_t length)
{
    m_strTermsId.Empty();
    m_lines.RemoveAll();
    if (bytes == NULL)
        return FALSE;
    CMemPack pack(const_cast<BYTE*>(bytes), length);
    CString termsId;
    if (!pack.ReadString(termsId))
        return FALSE;
    const DWORD count = pack.ReadDword();
    // The count comes from the file: it must fit the entry before anything is
    // allocated or read for it.
    if (pack.IsFailed() || static_cast<unsigned long long>(count) * 2 > pack.GetRemaining())
        return FALSE;
    std::vector<WCHAR> text(static_cast<size_t>(count) + 1, 0);
    for (DWORD k = 0; k < count; ++k)
        text[k] = static_cast<WCHAR>(pack.ReadWord() ^ TermsUnitMask(count, k));
    if (pack.IsFailed())
        return FALSE;
    m_strTermsId = termsId;

    CStringW wrapped;
    CReviseLineList::Build(wrapped, text.data(), kLineWidth);
    int start = 0;
    const int n = wrapped.GetLength();
    for (int i = 0; i < n; ++i) {
        if (wrapped[i] == L'\n') {
            m_lines.AddTail(wrapped.Mid(start, i - start));
            start = i + 1;
        }
    }
    if (start < n)
        m_lines.AddTail(wrapped.Mid(start));
    return TRUE;
}

void CTermsAgreement::Clear()
{
    m_strAccountName.Empty();
    m_nAccountNumber = 0;
    m_strTermsId.Empty();
    m_lines.RemoveAll();
}

CString CTermsAgreement::GetProfileSection() const
{
    return CString(kProfileSection) + "\\" + m_strTermsId;
}

CString CTermsAgreement::GetProfileEntry() const
{
    CString text;
    text.Format("%s0%08x%04d", static_cast<const char*>(m_strAccountName), static_cast<unsigned>(m_nAccountNumber), 0);
    char digest[41] = {0};
    Sha1Hex(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()), digest, sizeof(digest));
    return CString(digest);
}

int CTermsAgreement::IsAgreed() const
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app == NULL)
        return 0;
    if (app->m_nLocalDataNoticeValue != 0 && app->m_bNoLocalData)
        return 0;
    return static_cast<int>(app->GetProfileInt(GetProfileSection(), GetProfileEntry(), 0));
}

void CTermsAgreement::SetAgreed() const
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app == NULL || m_strTermsId == kNoTerms || !MayKeepLocalRecords(app))
        return;
    app->WriteProfileInt(GetProfileSection(), GetProfileEntry(), 1);
}
