#include "platform/pch.h"

#include "app/GameText.h"

namespace
{
const UINT kFatalStartTextId = 10001;
const UINT kGameCodePage = 949;
}

CString LoadGameText(UINT id, const wchar_t* fallback)
{
    CString text;
    if (text.LoadString(id) && !text.IsEmpty())
        return text;
    char buffer[512];
    const int n = ::WideCharToMultiByte(kGameCodePage, 0, fallback, -1, buffer, sizeof(buffer), NULL, NULL);
    return n > 0 ? CString(buffer) : CString();
}

CString LoadFatalStartText()
{
    return LoadGameText(kFatalStartTextId, L"치명적인 오류가 발생하여 기동에 실패하였습니다.\n"
                                           L"Windows를 다시시작하신 후 다시 실행하여 주십시오.");
}
