// The input-method manager: owns an input context for the main frame window,
// switches the input method on and off for the focused edit box, captures the
// composition and the candidate list into buffers the edit boxes draw from,
// and decides which input-method messages reach the frame's default window
// procedure. imm32.dll is loaded at run time from the system directory, so
// the program also starts where it is missing: every entry point starts as a
// stub that does nothing and reports failure.
#pragma once

#include <windows.h>
#include <imm.h>

#include <vector>

#include "platform/afx/AfxCore.h"

// The manager's function table: the imm32 entry points in the order the
// manager keeps them, then the two user32 functions it sends keys and reads
// the keyboard layout with. Tests put a fake behind it.
struct SImmFunctions
{
    LPVOID(WINAPI* ImmLockIMC)(HIMC);  // the input context record; unused by the client
    BOOL(WINAPI* ImmUnlockIMC)(HIMC);
    LPVOID(WINAPI* ImmLockIMCC)(HIMCC);
    BOOL(WINAPI* ImmUnlockIMCC)(HIMCC);
    BOOL(WINAPI* ImmDisableTextFrameService)(DWORD);
    LONG(WINAPI* ImmGetCompositionStringW)(HIMC, DWORD, LPVOID, DWORD);
    DWORD(WINAPI* ImmGetCandidateListW)(HIMC, DWORD, LPCANDIDATELIST, DWORD);
    HIMC(WINAPI* ImmGetContext)(HWND);
    BOOL(WINAPI* ImmReleaseContext)(HWND, HIMC);
    HIMC(WINAPI* ImmAssociateContext)(HWND, HIMC);
    BOOL(WINAPI* ImmGetOpenStatus)(HIMC);
    BOOL(WINAPI* ImmSetOpenStatus)(HIMC, BOOL);
    BOOL(WINAPI* ImmGetConversionStatus)(HIMC, LPDWORD, LPDWORD);
    HWND(WINAPI* ImmGetDefaultIMEWnd)(HWND);
    UINT(WINAPI* ImmGetIMEFileNameA)(HKL, LPSTR, UINT);
    UINT(WINAPI* ImmGetVirtualKey)(HWND);
    BOOL(WINAPI* ImmNotifyIME)(HIMC, DWORD, DWORD, DWORD);
    BOOL(WINAPI* ImmSetConversionStatus)(HIMC, DWORD, DWORD);
    BOOL(WINAPI* ImmSimulateHotKey)(HWND, DWORD);
    BOOL(WINAPI* ImmIsIME)(HKL);
    UINT(WINAPI* ImmGetDescriptionW)(HKL, LPWSTR, UINT);
    HIMC(WINAPI* ImmCreateContext)();
    DWORD(WINAPI* ImmGetProperty)(HKL, DWORD);
    BOOL(WINAPI* ImmDestroyContext)(HIMC);
    BOOL(WINAPI* ImmSetCandidateWindow)(HIMC, LPCANDIDATEFORM);
    BOOL(WINAPI* ImmSetCompositionWindow)(HIMC, LPCOMPOSITIONFORM);
    // user32: the system input queue and the thread's keyboard layout.
    UINT(WINAPI* SendInput)(UINT, LPINPUT, int);
    HKL(WINAPI* GetKeyboardLayout)(DWORD);
};

// The last candidate list, exactly as the input method gave it.
class CImeCandidateData : public CObject
{
public:
    // NULL unless the buffer holds at least the list's fixed part.
    const CANDIDATELIST* GetList() const;
    // Candidate n, bounded by the buffer read: a candidate whose offset lies
    // outside it is empty, and one without its terminator ends at the buffer.
    CStringW GetCandidate(DWORD n) const;
    void Clear() { m_buffer.clear(); }
    std::vector<BYTE>& Buffer() { return m_buffer; }

private:
    std::vector<BYTE> m_buffer;
};

// The ten parts of the current composition, indexed as below.
class CImeCompositionData : public CObject
{
public:
    enum EPart
    {
        kCompStr = 0,
        kCompReadStr,
        kResultStr,
        kResultReadStr,
        kCompClause,
        kCompReadClause,
        kResultClause,
        kResultReadClause,
        kCompAttr,
        kCompReadAttr,
        kPartCount
    };
    static DWORD GcsFlag(int part);

    // The text of a string part, NULL when the part is empty.
    const wchar_t* GetString(int part) const;
    int GetStringLength(int part) const;
    int GetDwordCount(int part) const;
    DWORD GetDword(int part, int n) const;
    int GetByteCount(int part) const;
    BYTE GetByte(int part, int n) const;
    void Clear();
    void ClearPart(int part) { m_parts[part].clear(); }
    std::vector<BYTE>& Part(int part) { return m_parts[part]; }

private:
    std::vector<BYTE> m_parts[kPartCount];
};

class CImeManager : public CObject
{
    DECLARE_DYNAMIC(CImeManager)

public:
    enum EMode
    {
        kModeSystemCandidates = 0x1,
        kModeSystemComposition = 0x2,
        kModeOff = 0x4,
    };
    static const WORD kLangKorean = 0x412;

    CImeManager();
    ~CImeManager() override;

    void LoadImm();
    void UnloadImm();
    BOOL IsImmLoaded() const { return m_hImm != NULL; }
    // The table every call goes through; the stubs when imm32 is missing.
    static SImmFunctions& Functions();
    // Puts the stubs (and the real user32 functions) back into the table.
    static void ResetFunctions();

    BOOL Attach(HWND window, DWORD mode);
    void Detach();
    void SetMode(DWORD mode);
    DWORD GetMode() const { return m_dwMode; }
    HWND GetWindow() const { return m_hWnd; }
    HIMC GetOwnContext() const { return m_hOwnContext; }
    DWORD GetProperty() const { return m_dwProperty; }

    void SetOpenStatus(BOOL open);
    BOOL GetOpenStatus();
    BOOL GetConversionStatus(DWORD* conversion, DWORD* sentence);
    BOOL NotifyIme(DWORD action, DWORD index, DWORD value);

    // FALSE: the frame answers 0 and processes the message no further.
    virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM* lParam);

    CImeCandidateData& GetCandidateData() { return m_candidates; }
    CImeCompositionData& GetCompositionData() { return m_composition; }
    BOOL IsCandidateOpen() const { return m_bCandidateOpen != 0; }
    // TRUE once after the candidate list opened.
    BOOL TakeCandidateOpen();

    BOOL IsKoreanLayout();
    BOOL IsLayoutLanguage(WORD language);

    // The pump's memory of the navigation key pressed while candidates show.
    void RememberCandidateKey(UINT vk);
    BOOL IsCandidateKey(UINT vk) const;
    void ForgetCandidateKey() { m_nCandidateKey = -1; }

    POINT m_ptCandidate;
    POINT m_ptComposition;

private:
    void ReadProperty();
    BOOL ReadCompositionPart(HIMC context, int part);
    BOOL ReadCandidateList(HIMC context);
    void SendKeys(WORD vk, int times);

    HWND m_hWnd;
    HIMC m_hOwnContext;
    HIMC m_hPrevContext;
    DWORD m_dwProperty;
    DWORD m_dwMode;
    CImeCandidateData m_candidates;
    CImeCompositionData m_composition;
    UINT m_bCandidateOpen;
    int m_nCandidateKey;
    HMODULE m_hImm;
};
