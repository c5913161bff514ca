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
    NextSerial();
    return TRUE;
}

void CWarningMessageList::Force(const wchar_t* text, DWORD flag, int caption)
{
    m_pending = FALSE;
    Add(text, flag, caption);
}

BOOL CWarningMessageList::Queue(const wchar_t* text, DWORD kind)
{
    if (kind == 0)
        return FALSE;
    SQueuedWarning warning;
    warning.id = NextSerial();
    warning.text = text ? text : L"";
    warning.kind = kind;
    m_queue.AddTail(warning);
    return TRUE;
}

BOOL CWarningMessageList::PeekQueued(SQueuedWarning& out) const
{
    if (m_queue.IsEmpty())
        return FALSE;
    out = m_queue.GetHead();
    return TRUE;
}

void CWarningMessageList::RemoveQueued(int id)
{
    POSITION pos = m_queue.GetHeadPosition();
    while (pos != NULL)
    {
        POSITION at = pos;
        if (m_queue.GetNext(pos).id == id)
            m_queue.RemoveAt(at);
    }
}

int CWarningMessageList::NextSerial()
{
    m_serial = m_serial >= kLastSerial ? 1 : m_serial + 1;
    return m_serial;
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
    GetWarningMessageList().Force(text, 1, CWarningMessageList::kFlaggedCaptionText);
    return TRUE;
}

BOOL AddWarningMessageEx(const wchar_t* text, DWORD kind)
{
    return GetWarningMessageList().Queue(text, kind);
}
