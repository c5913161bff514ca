#include "platform/pch.h"

#include "platform/afx/AfxArchive.h"

namespace
{
const WORD kCountEscape = 0xFFFF;
const BYTE kLengthEscape8 = 0xFF;
const WORD kUnicodeMarker = 0xFFFE;
const WORD kLengthEscape16 = 0xFFFF;
const DWORD kLengthEscape32 = 0xFFFFFFFF;
}  // namespace

CArchive::CArchive(CFile* file, UINT mode) : m_pFile(file), m_mode(mode), m_failed(file == NULL) {}

ULONGLONG CArchive::GetRemaining() const
{
    if (m_pFile == NULL)
        return 0;
    const ULONGLONG length = m_pFile->GetLength();
    const ULONGLONG position = m_pFile->GetPosition();
    return position < length ? length - position : 0;
}

BOOL CArchive::Read(void* out, UINT bytes)
{
    if (m_failed || !IsLoading())
        return FALSE;
    if (bytes == 0)
        return TRUE;
    if (m_pFile->Read(out, bytes) != bytes) {
        m_failed = TRUE;
        return FALSE;
    }
    return TRUE;
}

void CArchive::Write(const void* data, UINT bytes)
{
    if (m_failed || !IsStoring() || bytes == 0)
        return;
    m_pFile->Write(data, bytes);
}

void CArchive::WriteCount(DWORD_PTR count)
{
    if (count < kCountEscape) {
        const WORD value = (WORD)count;
        Write(&value, sizeof(value));
        return;
    }
    const WORD escape = kCountEscape;
    const DWORD value = (DWORD)count;
    Write(&escape, sizeof(escape));
    Write(&value, sizeof(value));
}

BOOL CArchive::ReadCount(DWORD_PTR* count, DWORD_PTR maxCount)
{
    WORD small = 0;
    if (!Read(&small, sizeof(small)))
        return FALSE;
    DWORD_PTR value = small;
    if (small == kCountEscape) {
        DWORD large = 0;
        if (!Read(&large, sizeof(large)))
            return FALSE;
        value = large;
    }
    if (value > maxCount) {
        m_failed = TRUE;
        return FALSE;
    }
    *count = value;
    return TRUE;
}

namespace
{
// The length in characters and whether the string is wide; FALSE when the
// archive ends first.
BOOL ReadStringLength(CArchive& ar, DWORD* length, BOOL* wide)
{
    *wide = FALSE;
    BYTE b = 0;
    if (!ar.Read(&b, sizeof(b)))
        return FALSE;
    if (b < kLengthEscape8) {
        *length = b;
        return TRUE;
    }
    WORD w = 0;
    if (!ar.Read(&w, sizeof(w)))
        return FALSE;
    if (w == kUnicodeMarker) {
        *wide = TRUE;
        if (!ar.Read(&b, sizeof(b)))
            return FALSE;
        if (b < kLengthEscape8) {
            *length = b;
            return TRUE;
        }
        if (!ar.Read(&w, sizeof(w)))
            return FALSE;
    }
    if (w < kLengthEscape16) {
        *length = w;
        return TRUE;
    }
    DWORD d = 0;
    if (!ar.Read(&d, sizeof(d)))
        return FALSE;
    if (d == kLengthEscape32) {
        // Longer than any file the client writes.
        ar.SetFailed();
        return FALSE;
    }
    *length = d;
    return TRUE;
}
}  // namespace

BOOL ArchiveReadWideString(CArchive& ar, CStringW& out)
{
    out.Empty();
    DWORD length = 0;
    BOOL wide = FALSE;
    if (!ReadStringLength(ar, &length, &wide))
        return FALSE;
    if (length == 0)
        return TRUE;
    const ULONGLONG bytes = (ULONGLONG)length * (wide ? sizeof(wchar_t) : 1);
    if (bytes > ar.GetRemaining()) {
        ar.SetFailed();
        return FALSE;
    }
    if (wide) {
        wchar_t* p = out.GetBufferSetLength((int)length);
        const BOOL ok = ar.Read(p, (UINT)bytes);
        out.ReleaseBufferSetLength(ok ? (int)length : 0);
        return ok;
    }
    CString narrow;
    char* p = narrow.GetBufferSetLength((int)length);
    const BOOL ok = ar.Read(p, (UINT)bytes);
    narrow.ReleaseBufferSetLength(ok ? (int)length : 0);
    if (ok)
        out = CStringW(narrow);
    return ok;
}

void ArchiveWriteWideString(CArchive& ar, const CStringW& text)
{
    const DWORD length = (DWORD)text.GetLength();
    const BYTE escape8 = kLengthEscape8;
    const WORD marker = kUnicodeMarker;
    ar.Write(&escape8, sizeof(escape8));
    ar.Write(&marker, sizeof(marker));
    if (length < kLengthEscape8) {
        const BYTE b = (BYTE)length;
        ar.Write(&b, sizeof(b));
    } else {
        ar.Write(&escape8, sizeof(escape8));
        if (length < kLengthEscape16) {
            const WORD w = (WORD)length;
            ar.Write(&w, sizeof(w));
        } else {
            const WORD escape16 = kLengthEscape16;
            ar.Write(&escape16, sizeof(escape16));
            ar.Write(&length, sizeof(length));
        }
    }
    ar.Write(static_cast<const wchar_t*>(text), length * sizeof(wchar_t));
}
