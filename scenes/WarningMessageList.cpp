#include "scenes/WarningMessageList.h"

namespace
{
const int kLastSerial = 0x7FFFFFFE;
}

CWarningMessageList::CWarningMessageList() : m_pending(FALSE), m_caption(0), m_flag(0), m_serial(0) {}

BOOL CWarningMessageList::Add(const wchar_t* text, DWORD flag, int caption)
{
    if (m_pending)
        return FALSE;
    m_pending = TRUE;
    m_text = text ? text : L"";
    m_flag = flag;
    m_caption = caption;
    m_serial = m_serial >= kLastSerial ? 1 : m_serial + 1;
    return TRUE;
}

void CWarningMessageList::Dismiss()
{
    m_pending = FALSE;
    m_text.Empty();
    m_flag = 0;
}

CWarningMessageList& GetWarningMessageList()
{
    static CWarningMessageList list;
    return list;
}

BOOL AddWarningMessage(const wchar_t* text)
{
    return GetWarningMessageList().Add(text, 0, CWarningMessageList::kCaptionText);
}

BOOL AddWarningMessageWithFlag(const wchar_t* text)
{
    return GetWarningMessageList().Add(text, 1, CWarningMessageList::kFlaggedCaptionText);
}
