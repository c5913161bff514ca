#include "tests/ui/ImeTestSupport.h"

#include "ui/ImeContext.h"
#include "ui/ImeManager.h"

namespace
{
SFakeIme& F() { return SFakeIme::Get(); }

LONG WINAPI FakeGetCompositionStringW(HIMC, DWORD flag, LPVOID buffer, DWORD bytes)
{
    auto it = F().parts.find(flag);
    if (it == F().parts.end())
        return IMM_ERROR_NODATA;
    if (buffer == NULL)
        return (LONG)it->second.size();
    const DWORD n = bytes < it->second.size() ? bytes : (DWORD)it->second.size();
    memcpy(buffer, it->second.data(), n);
    return (LONG)n;
}

DWORD WINAPI FakeGetCandidateListW(HIMC, DWORD, LPCANDIDATELIST list, DWORD bytes)
{
    const std::vector<BYTE>& data = F().candidateList;
    if (list == NULL)
        return (DWORD)data.size();
    const DWORD n = bytes < data.size() ? bytes : (DWORD)data.size();
    memcpy(list, data.data(), n);
    return n;
}

HIMC WINAPI FakeGetContext(HWND) { return F().associated; }
BOOL WINAPI FakeReleaseContext(HWND, HIMC) { return TRUE; }
HIMC WINAPI FakeAssociateContext(HWND, HIMC context)
{
    const HIMC previous = F().associated;
    F().associated = context;
    return previous;
}
BOOL WINAPI FakeGetOpenStatus(HIMC) { return F().open; }
BOOL WINAPI FakeSetOpenStatus(HIMC, BOOL open)
{
    F().open = open;
    F().calls.push_back("SetOpenStatus(" + std::to_string(open ? 1 : 0) + ")");
    return TRUE;
}
BOOL WINAPI FakeGetConversionStatus(HIMC, LPDWORD conversion, LPDWORD sentence)
{
    if (conversion != NULL)
        *conversion = F().conversion;
    if (sentence != NULL)
        *sentence = F().sentence;
    return TRUE;
}
BOOL WINAPI FakeSetConversionStatus(HIMC, DWORD conversion, DWORD sentence)
{
    F().conversion = conversion;
    F().sentence = sentence;
    F().calls.push_back("SetConversionStatus(" + std::to_string(conversion) + "," + std::to_string(sentence) + ")");
    return TRUE;
}
BOOL WINAPI FakeNotifyIME(HIMC, DWORD action, DWORD index, DWORD value)
{
    F().calls.push_back("NotifyIME(" + std::to_string(action) + "," + std::to_string(index) + "," +
                        std::to_string(value) + ")");
    return TRUE;
}
HIMC WINAPI FakeCreateContext() { return kFakeContext; }
BOOL WINAPI FakeDestroyContext(HIMC) { return TRUE; }
DWORD WINAPI FakeGetProperty(HKL, DWORD) { return IME_PROP_UNICODE; }
BOOL WINAPI FakeSetWindow(HIMC, LPCANDIDATEFORM) { return TRUE; }
BOOL WINAPI FakeSetCompositionWindow(HIMC, LPCOMPOSITIONFORM) { return TRUE; }
UINT WINAPI FakeSendInput(UINT count, LPINPUT inputs, int)
{
    for (UINT i = 0; i < count; ++i)
        F().inputs.push_back(inputs[i]);
    return count;
}
HKL WINAPI FakeGetKeyboardLayout(DWORD) { return F().layout; }

std::vector<BYTE> WideBytes(const std::wstring& text)
{
    std::vector<BYTE> bytes(text.size() * sizeof(wchar_t));
    memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}
}  // namespace

SFakeIme& SFakeIme::Get()
{
    static SFakeIme fake;
    return fake;
}

void SFakeIme::Install()
{
    // The context's manager loads imm32 when it is made: made first, so that
    // the fake stays in the table.
    GetImeContext();
    parts.clear();
    candidateList.clear();
    SetKorean(FALSE);
    open = FALSE;
    conversion = sentence = 0;
    associated = NULL;
    calls.clear();
    inputs.clear();
    CImeManager::ResetFunctions();
    SImmFunctions& f = CImeManager::Functions();
    f.ImmGetCompositionStringW = FakeGetCompositionStringW;
    f.ImmGetCandidateListW = FakeGetCandidateListW;
    f.ImmGetContext = FakeGetContext;
    f.ImmReleaseContext = FakeReleaseContext;
    f.ImmAssociateContext = FakeAssociateContext;
    f.ImmGetOpenStatus = FakeGetOpenStatus;
    f.ImmSetOpenStatus = FakeSetOpenStatus;
    f.ImmGetConversionStatus = FakeGetConversionStatus;
    f.ImmSetConversionStatus = FakeSetConversionStatus;
    f.ImmNotifyIME = FakeNotifyIME;
    f.ImmCreateContext = FakeCreateContext;
    f.ImmDestroyContext = FakeDestroyContext;
    f.ImmGetProperty = FakeGetProperty;
    f.ImmSetCandidateWindow = FakeSetWindow;
    f.ImmSetCompositionWindow = FakeSetCompositionWindow;
    f.SendInput = FakeSendInput;
    f.GetKeyboardLayout = FakeGetKeyboardLayout;
}

void SFakeIme::SetComposition(const std::wstring& text, const std::vector<DWORD>& clauses,
                              const std::vector<BYTE>& attributes)
{
    parts.erase(GCS_RESULTSTR);
    parts[GCS_COMPSTR] = WideBytes(text);
    if (!clauses.empty()) {
        std::vector<BYTE> bytes(clauses.size() * sizeof(DWORD));
        memcpy(bytes.data(), clauses.data(), bytes.size());
        parts[GCS_COMPCLAUSE] = bytes;
    } else {
        parts.erase(GCS_COMPCLAUSE);
    }
    if (!attributes.empty())
        parts[GCS_COMPATTR] = attributes;
    else
        parts.erase(GCS_COMPATTR);
}

void SFakeIme::SetResult(const std::wstring& text)
{
    parts.clear();
    parts[GCS_RESULTSTR] = WideBytes(text);
}

void SFakeIme::SetCandidates(const std::vector<std::wstring>& list, DWORD selection, DWORD pageStart,
                             DWORD pageSize)
{
    const DWORD count = (DWORD)list.size();
    DWORD offset = 24 + 4 * count;
    std::vector<DWORD> offsets;
    std::vector<BYTE> strings;
    for (const std::wstring& s : list) {
        offsets.push_back(offset + (DWORD)strings.size());
        std::vector<BYTE> bytes = WideBytes(s + L'\0');
        strings.insert(strings.end(), bytes.begin(), bytes.end());
    }
    const DWORD size = offset + (DWORD)strings.size();
    const DWORD header[6] = {size, IME_CAND_READ, count, selection, pageStart, pageSize};
    candidateList.assign((const BYTE*)header, (const BYTE*)header + sizeof(header));
    candidateList.insert(candidateList.end(), (const BYTE*)offsets.data(), (const BYTE*)(offsets.data() + count));
    candidateList.insert(candidateList.end(), strings.begin(), strings.end());
}

std::vector<std::string> SFakeIme::Keys() const
{
    std::vector<std::string> keys;
    for (const INPUT& in : inputs) {
        std::string name;
        switch (in.ki.wVk) {
        case VK_UP: name = "Up"; break;
        case VK_DOWN: name = "Down"; break;
        case VK_ESCAPE: name = "Escape"; break;
        default: name = std::to_string(in.ki.wVk); break;
        }
        keys.push_back(name + ((in.ki.dwFlags & KEYEVENTF_KEYUP) ? " up" : " down"));
    }
    return keys;
}

BOOL DispatchIme(UINT message, WPARAM wParam, LPARAM lParam)
{
    return GetImeContext().DispatchMessage(message, wParam, &lParam);
}
