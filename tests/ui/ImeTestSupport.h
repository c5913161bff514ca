// A scripted input method behind the input-method manager's function table:
// composition parts, clause offsets and attributes, candidate lists and the
// keyboard layout are set by the test; the notifications, status changes and
// keys the manager would send are recorded.
#pragma once

#include <windows.h>
#include <imm.h>

#include <map>
#include <string>
#include <vector>

struct SFakeIme
{
    static SFakeIme& Get();
    // Empties the script and the records, and puts the fake into the table.
    void Install();

    void SetComposition(const std::wstring& text, const std::vector<DWORD>& clauses = {},
                        const std::vector<BYTE>& attributes = {});
    void SetResult(const std::wstring& text);
    void ClearComposition() { parts.clear(); }
    void SetCandidates(const std::vector<std::wstring>& list, DWORD selection, DWORD pageStart, DWORD pageSize);
    // The Korean or Japanese layout for the thread.
    void SetKorean(BOOL korean) { layout = korean ? (HKL)(ULONG_PTR)0x04120412 : (HKL)(ULONG_PTR)0x04110411; }
    std::vector<std::string> Keys() const;

    std::map<DWORD, std::vector<BYTE>> parts;  // by GCS flag
    std::vector<BYTE> candidateList;
    HKL layout;
    BOOL open;
    DWORD conversion;
    DWORD sentence;
    HIMC associated;
    std::vector<std::string> calls;  // "NotifyIME(21,4,0)", "SetOpenStatus(1)", ...
    std::vector<INPUT> inputs;
};

const HIMC kFakeContext = (HIMC)(ULONG_PTR)0x1234;

// Sends message through the context as the frame would, with lParam.
BOOL DispatchIme(UINT message, WPARAM wParam, LPARAM lParam);
