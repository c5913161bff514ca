#include "platform/pch.h"

#include "ui/ImeManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CImeManager, CObject)

namespace
{
const char kImmFileName[] = "\\imm32.dll";
const size_t kCandidateListHeaderBytes = 24;  // dwSize .. dwPageSize
const size_t kMinCandidateListBytes = 28;     // and the first offset
const DWORD kConversionNative = 0x1;          // IME_CMODE_NATIVE (Hangul)

// The stubs every entry starts as: nothing done, failure reported.
LPVOID WINAPI StubLockIMC(HIMC) { return NULL; }
BOOL WINAPI StubUnlockIMC(HIMC) { return FALSE; }
LPVOID WINAPI StubLockIMCC(HIMCC) { return NULL; }
BOOL WINAPI StubUnlockIMCC(HIMCC) { return FALSE; }
BOOL WINAPI StubDisableTextFrameService(DWORD) { return TRUE; }
LONG WINAPI StubGetCompositionStringW(HIMC, DWORD, LPVOID, DWORD) { return IMM_ERROR_GENERAL; }
DWORD WINAPI StubGetCandidateListW(HIMC, DWORD, LPCANDIDATELIST, DWORD) { return 0; }
HIMC WINAPI StubGetContext(HWND) { return NULL; }
BOOL WINAPI StubReleaseContext(HWND, HIMC) { return FALSE; }
HIMC WINAPI StubAssociateContext(HWND, HIMC) { return NULL; }
BOOL WINAPI StubGetOpenStatus(HIMC) { return FALSE; }
BOOL WINAPI StubSetOpenStatus(HIMC, BOOL) { return FALSE; }
BOOL WINAPI StubGetConversionStatus(HIMC, LPDWORD, LPDWORD) { return FALSE; }
HWND WINAPI StubGetDefaultIMEWnd(HWND) { return NULL; }
UINT WINAPI StubGetIMEFileNameA(HKL, LPSTR, UINT) { return 0; }
UINT WINAPI StubGetVirtualKey(HWND) { return 0; }
BOOL WINAPI StubNotifyIME(HIMC, DWORD, DWORD, DWORD) { return FALSE; }
BOOL WINAPI StubSetConversionStatus(HIMC, DWORD, DWORD) { return FALSE; }
BOOL WINAPI StubSimulateHotKey(HWND, DWORD) { return FALSE; }
BOOL WINAPI StubIsIME(HKL) { return FALSE; }
UINT WINAPI StubGetDescriptionW(HKL, LPWSTR, UINT) { return 0; }
HIMC WINAPI StubCreateContext() { return NULL; }
DWORD WINAPI StubGetProperty(HKL, DWORD) { return 0; }
BOOL WINAPI StubDestroyContext(HIMC) { return FALSE; }
BOOL WINAPI StubSetCandidateWindow(HIMC, LPCANDIDATEFORM) { return FALSE; }
BOOL WINAPI StubSetCompositionWindow(HIMC, LPCOMPOSITIONFORM) { return FALSE; }

SImmFunctions MakeStubs()
{
    SImmFunctions f = {StubLockIMC,           StubUnlockIMC,          StubLockIMCC,
                       StubUnlockIMCC,        StubDisableTextFrameService, StubGetCompositionStringW,
                       StubGetCandidateListW, StubGetContext,         StubReleaseContext,
                       StubAssociateContext,  StubGetOpenStatus,      StubSetOpenStatus,
                       StubGetConversionStatus, StubGetDefaultIMEWnd, StubGetIMEFileNameA,
                       StubGetVirtualKey,     StubNotifyIME,          StubSetConversionStatus,
                       StubSimulateHotKey,    StubIsIME,              StubGetDescriptionW,
                       StubCreateContext,     StubGetProperty,        StubDestroyContext,
                       StubSetCandidateWindow, StubSetCompositionWindow, ::SendInput,
                       ::GetKeyboardLayout};
    return f;
}

// Entry names in table order.
const char* const kImmNames[] = {
    "ImmLockIMC",          "ImmUnlockIMC",         "ImmLockIMCC",           "ImmUnlockIMCC",
    "ImmDisableTextFrameService", "ImmGetCompositionStringW", "ImmGetCandidateListW", "ImmGetContext",
    "ImmReleaseContext",   "ImmAssociateContext",  "ImmGetOpenStatus",      "ImmSetOpenStatus",
    "ImmGetConversionStatus", "ImmGetDefaultIMEWnd", "ImmGetIMEFileNameA",  "ImmGetVirtualKey",
    "ImmNotifyIME",        "ImmSetConversionStatus", "ImmSimulateHotKey",   "ImmIsIME",
    "ImmGetDescriptionW",  "ImmCreateContext",     "ImmGetProperty",        "ImmDestroyContext",
    "ImmSetCandidateWindow", "ImmSetCompositionWindow"};
const int kImmEntryCount = sizeof(kImmNames) / sizeof(kImmNames[0]);

const DWORD kGcsFlags[CImeCompositionData::kPartCount] = {
    GCS_COMPSTR,    GCS_COMPREADSTR,     GCS_RESULTSTR,    GCS_RESULTREADSTR,    GCS_COMPCLAUSE,
    GCS_COMPREADCLAUSE, GCS_RESULTCLAUSE, GCS_RESULTREADCLAUSE, GCS_COMPATTR,   GCS_COMPREADATTR};

BOOL IsStringPart(int part) { return part <= CImeCompositionData::kResultReadStr; }
}  // namespace

// ---------------------------------------------------------------------------

const CANDIDATELIST* CImeCandidateData::GetList() const
{
    if (m_buffer.size() < kMinCandidateListBytes)
        return NULL;
    return reinterpret_cast<const CANDIDATELIST*>(m_buffer.data());
}

CStringW CImeCandidateData::GetCandidate(DWORD n) const
{
    const CANDIDATELIST* list = GetList();
    if (list == NULL || n >= list->dwCount)
        return CStringW();
    // The offsets are the input method's: each is checked against the buffer.
    const size_t offsetAt = kCandidateListHeaderBytes + (size_t)n * sizeof(DWORD);
    if (offsetAt + sizeof(DWORD) > m_buffer.size())
        return CStringW();
    DWORD offset = 0;
    memcpy(&offset, m_buffer.data() + offsetAt, sizeof(offset));
    if (offset >= m_buffer.size())
        return CStringW();
    const size_t units = (m_buffer.size() - offset) / sizeof(wchar_t);
    std::vector<wchar_t> text(units + 1, 0);
    memcpy(text.data(), m_buffer.data() + offset, units * sizeof(wchar_t));
    return CStringW(text.data());
}

DWORD CImeCompositionData::GcsFlag(int part) { return part >= 0 && part < kPartCount ? kGcsFlags[part] : 0; }

const wchar_t* CImeCompositionData::GetString(int part) const
{
    if (part < 0 || part > kResultReadStr || m_parts[part].size() < 2 * sizeof(wchar_t))
        return NULL;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(m_parts[part].data());
    return text[0] != 0 ? text : NULL;
}

int CImeCompositionData::GetStringLength(int part) const
{
    const wchar_t* text = GetString(part);
    if (text == NULL)
        return 0;
    // The part ends with the zero the reader appended.
    const size_t units = m_parts[part].size() / sizeof(wchar_t);
    size_t n = 0;
    while (n < units && text[n] != 0)
        ++n;
    return (int)n;
}

int CImeCompositionData::GetDwordCount(int part) const
{
    return part >= 0 && part < kPartCount ? (int)(m_parts[part].size() / sizeof(DWORD)) : 0;
}

DWORD CImeCompositionData::GetDword(int part, int n) const
{
    if (n < 0 || n >= GetDwordCount(part))
        return 0;
    DWORD value = 0;
    memcpy(&value, m_parts[part].data() + (size_t)n * sizeof(DWORD), sizeof(value));
    return value;
}

int CImeCompositionData::GetByteCount(int part) const
{
    return part >= 0 && part < kPartCount ? (int)m_parts[part].size() : 0;
}

BYTE CImeCompositionData::GetByte(int part, int n) const
{
    return n >= 0 && n < GetByteCount(part) ? m_parts[part][n] : 0;
}

void CImeCompositionData::Clear()
{
    for (int i = 0; i < kPartCount; ++i)
        m_parts[i].clear();
}

// ---------------------------------------------------------------------------

SImmFunctions& CImeManager::Functions()
{
    static SImmFunctions table = MakeStubs();
    return table;
}

void CImeManager::ResetFunctions() { Functions() = MakeStubs(); }

CImeManager::CImeManager()
    : m_hWnd(NULL), m_hOwnContext(NULL), m_hPrevContext(NULL), m_dwProperty(0), m_dwMode(0), m_bCandidateOpen(0),
      m_nCandidateKey(-1), m_hImm(NULL)
{
    m_ptCandidate.x = m_ptCandidate.y = 0;
    m_ptComposition.x = m_ptComposition.y = 0;
    LoadImm();
    // The text services framework stays off for the whole process.
    Functions().ImmDisableTextFrameService((DWORD)-1);
}

CImeManager::~CImeManager() { UnloadImm(); }

void CImeManager::LoadImm()
{
    if (m_hImm != NULL)
        return;
    char path[MAX_PATH + 1] = {0};
    const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || length + sizeof(kImmFileName) > sizeof(path))
        return;
    strcat(path, kImmFileName);
    m_hImm = ::LoadLibraryA(path);
    if (m_hImm == NULL)
        return;
    void** entries = reinterpret_cast<void**>(&Functions());
    for (int i = 0; i < kImmEntryCount; ++i) {
        FARPROC proc = ::GetProcAddress(m_hImm, kImmNames[i]);
        if (proc != NULL)
            entries[i] = reinterpret_cast<void*>(proc);
    }
}

void CImeManager::UnloadImm()
{
    if (m_hImm == NULL)
        return;
    const SImmFunctions stubs = MakeStubs();
    void** entries = reinterpret_cast<void**>(&Functions());
    void* const* stubEntries = reinterpret_cast<void* const*>(&stubs);
    for (int i = 0; i < kImmEntryCount; ++i)
        entries[i] = stubEntries[i];
    ::FreeLibrary(m_hImm);
    m_hImm = NULL;
}

void CImeManager::ReadProperty()
{
    m_dwProperty = Functions().ImmGetProperty(Functions().GetKeyboardLayout(0), IGP_PROPERTY);
}

BOOL CImeManager::Attach(HWND window, DWORD mode)
{
    SImmFunctions& f = Functions();
    m_hWnd = window;
    m_hOwnContext = f.ImmCreateContext();
    if (mode & kModeOff) {
        m_hPrevContext = f.ImmAssociateContext(window, NULL);
        m_dwProperty = 0;
    } else {
        m_hPrevContext = f.ImmAssociateContext(window, m_hOwnContext);
        ReadProperty();
    }
    m_dwMode = mode;
    return TRUE;
}

void CImeManager::Detach()
{
    SImmFunctions& f = Functions();
    if (m_hWnd != NULL)
        f.ImmAssociateContext(m_hWnd, m_hPrevContext);
    if (m_hOwnContext != NULL)
        f.ImmDestroyContext(m_hOwnContext);
    m_hWnd = NULL;
    m_hOwnContext = NULL;
    m_hPrevContext = NULL;
    m_dwProperty = 0;
}

void CImeManager::SetMode(DWORD mode)
{
    SImmFunctions& f = Functions();
    m_dwMode = mode;
    if (!(mode & kModeOff)) {
        f.ImmAssociateContext(m_hWnd, m_hOwnContext);
        ReadProperty();
        return;
    }
    f.ImmNotifyIME(m_hOwnContext, NI_CLOSECANDIDATE, 0, 0);
    f.ImmNotifyIME(m_hOwnContext, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    f.ImmAssociateContext(m_hWnd, NULL);
    m_dwProperty = 0;
}

BOOL CImeManager::IsLayoutLanguage(WORD language)
{
    return LOWORD(reinterpret_cast<ULONG_PTR>(Functions().GetKeyboardLayout(0))) == language;
}

BOOL CImeManager::IsKoreanLayout() { return IsLayoutLanguage(kLangKorean); }

void CImeManager::SetOpenStatus(BOOL open)
{
    if (m_hOwnContext == NULL)
        return;
    SImmFunctions& f = Functions();
    if (IsKoreanLayout()) {
        // The Korean input method stays open; Hangul or alphanumeric input is
        // its conversion mode.
        DWORD conversion = 0;
        DWORD sentence = 0;
        f.ImmGetConversionStatus(m_hOwnContext, &conversion, &sentence);
        conversion = open ? kConversionNative : 0;
        f.ImmSetConversionStatus(m_hOwnContext, conversion, sentence);
        return;
    }
    f.ImmSetOpenStatus(m_hOwnContext, open);
}

BOOL CImeManager::GetOpenStatus()
{
    return m_hOwnContext != NULL ? Functions().ImmGetOpenStatus(m_hOwnContext) : FALSE;
}

BOOL CImeManager::GetConversionStatus(DWORD* conversion, DWORD* sentence)
{
    if (m_hOwnContext == NULL)
        return FALSE;
    DWORD ignored = 0;
    return Functions().ImmGetConversionStatus(m_hOwnContext, conversion, sentence != NULL ? sentence : &ignored)
               ? TRUE
               : FALSE;
}

void CImeManager::SendKeys(WORD vk, int times)
{
    for (int i = 0; i < times; ++i) {
        INPUT inputs[2];
        memset(inputs, 0, sizeof(inputs));
        inputs[0].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = vk;
        inputs[1] = inputs[0];
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        Functions().SendInput(1, &inputs[0], sizeof(INPUT));
        Functions().SendInput(1, &inputs[1], sizeof(INPUT));
    }
}

BOOL CImeManager::NotifyIme(DWORD action, DWORD index, DWORD value)
{
    if (m_hOwnContext == NULL)
        return FALSE;
    const CANDIDATELIST* list = m_candidates.GetList();
    if (action == NI_CLOSECANDIDATE) {
        // Escape closes the list as the player would.
        if (list != NULL)
            SendKeys(VK_ESCAPE, 1);
        return TRUE;
    }
    if (action == NI_SELECTCANDIDATESTR) {
        if (list != NULL && list->dwCount > 0) {
            const int count = (int)list->dwCount;
            const int d = (int)value - (int)list->dwSelection;
            const int other = d > 0 ? d - count : count + d;
            // The shorter way about the list; the other way when both are equal.
            const int steps = std::abs(d) < std::abs(other) ? d : other;
            if (steps > 0)
                SendKeys(VK_DOWN, steps);
            else if (steps < 0)
                SendKeys(VK_UP, -steps);
        }
        return TRUE;
    }
    return Functions().ImmNotifyIME(m_hOwnContext, action, index, value);
}

BOOL CImeManager::ReadCompositionPart(HIMC context, int part)
{
    std::vector<BYTE>& buffer = m_composition.Part(part);
    SImmFunctions& f = Functions();
    const DWORD flag = CImeCompositionData::GcsFlag(part);
    const LONG size = f.ImmGetCompositionStringW(context, flag, NULL, 0);
    if (size < 0) {
        buffer.clear();
        return FALSE;
    }
    const size_t extra = IsStringPart(part) ? sizeof(wchar_t) : 0;
    buffer.assign((size_t)size + extra, 0);
    if (size > 0 && f.ImmGetCompositionStringW(context, flag, buffer.data(), (DWORD)size) < 0) {
        buffer.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CImeManager::ReadCandidateList(HIMC context)
{
    std::vector<BYTE>& buffer = m_candidates.Buffer();
    SImmFunctions& f = Functions();
    const DWORD size = f.ImmGetCandidateListW(context, 0, NULL, 0);
    if (size == 0) {
        buffer.clear();
        return FALSE;
    }
    buffer.assign(size, 0);
    if (f.ImmGetCandidateListW(context, 0, reinterpret_cast<LPCANDIDATELIST>(buffer.data()), size) == 0) {
        buffer.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CImeManager::TakeCandidateOpen()
{
    const BOOL open = m_bCandidateOpen != 0;
    m_bCandidateOpen = 0;
    return open;
}

void CImeManager::RememberCandidateKey(UINT vk)
{
    if (!m_bCandidateOpen)
        return;
    switch (vk) {
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        m_nCandidateKey = (int)vk;
        break;
    default:
        m_nCandidateKey = -1;
        break;
    }
}

BOOL CImeManager::IsCandidateKey(UINT vk) const
{
    return m_bCandidateOpen && m_nCandidateKey >= 0 && (UINT)m_nCandidateKey == vk;
}

BOOL CImeManager::OnMessage(UINT message, WPARAM wParam, LPARAM* lParam)
{
    if (m_hWnd == NULL)
        return TRUE;
    SImmFunctions& f = Functions();
    switch (message) {
    case WM_INPUTLANGCHANGE: {
        ReadProperty();
        HIMC context = f.ImmGetContext(m_hWnd);
        if (context == NULL)
            return FALSE;
        CANDIDATEFORM form;
        memset(&form, 0, sizeof(form));
        form.dwIndex = 0;
        form.dwStyle = CFS_CANDIDATEPOS;
        form.ptCurrentPos = m_ptCandidate;
        f.ImmSetCandidateWindow(context, &form);
        f.ImmReleaseContext(m_hWnd, context);
        return TRUE;
    }
    case WM_IME_STARTCOMPOSITION: {
        HIMC context = f.ImmGetContext(m_hWnd);
        if (context != NULL) {
            COMPOSITIONFORM form;
            memset(&form, 0, sizeof(form));
            form.dwStyle = CFS_POINT;
            form.ptCurrentPos = m_ptComposition;
            f.ImmSetCompositionWindow(context, &form);
            f.ImmReleaseContext(m_hWnd, context);
        }
        return (m_dwMode & kModeSystemComposition) != 0;
    }
    case WM_IME_ENDCOMPOSITION:
        m_composition.Clear();
        return (m_dwMode & kModeSystemComposition) != 0;
    case WM_IME_COMPOSITION: {
        HIMC context = f.ImmGetContext(m_hWnd);
        const DWORD flags = lParam != NULL ? (DWORD)*lParam : 0;
        for (int part = 0; part < CImeCompositionData::kPartCount; ++part) {
            if (context != NULL && (flags & CImeCompositionData::GcsFlag(part)))
                ReadCompositionPart(context, part);
            else
                m_composition.ClearPart(part);
        }
        if (context != NULL)
            f.ImmReleaseContext(m_hWnd, context);
        return (m_dwMode & kModeSystemComposition) != 0;
    }
    case WM_IME_SETCONTEXT: {
        if (lParam == NULL)
            return TRUE;
        if (wParam)
            *lParam &= ~(LPARAM)ISC_SHOWUIALL;
        HIMC context = f.ImmGetContext(m_hWnd);
        if (context != NULL) {
            f.ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
            f.ImmReleaseContext(m_hWnd, context);
        }
        if ((DWORD)*lParam & 0xC000000Fu)
            *lParam = (LPARAM)((DWORD)*lParam & 0x3FFFFFF0u);
        return TRUE;
    }
    case WM_IME_NOTIFY:
        switch (wParam) {
        case IMN_CHANGECANDIDATE:
        case IMN_OPENCANDIDATE: {
            HIMC context = f.ImmGetContext(m_hWnd);
            if (context != NULL) {
                ReadCandidateList(context);
                f.ImmReleaseContext(m_hWnd, context);
            } else {
                m_candidates.Clear();
            }
            m_bCandidateOpen = 1;
            if (wParam == IMN_OPENCANDIDATE)
                ForgetCandidateKey();
            return (m_dwMode & kModeSystemCandidates) != 0;
        }
        case IMN_CLOSECANDIDATE:
            m_candidates.Clear();
            m_bCandidateOpen = 0;
            ForgetCandidateKey();
            return TRUE;
        case IMN_SETCANDIDATEPOS:
            return (m_dwMode & kModeSystemCandidates) != 0;
        default:
            return TRUE;
        }
    case WM_IME_CHAR:
        return FALSE;
    default:
        return TRUE;
    }
}
