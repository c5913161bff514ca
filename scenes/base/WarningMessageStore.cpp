#include "scenes/base/WarningMessageStore.h"

#include "data/MessageText.h"

namespace
{
// The ids run program-wide; 0x7FFFFFFF is never handed out.
DWORD g_warningStoreNextId = 1;
}

CWarningMessageStore::CWarningMessageStore() {}

DWORD CWarningMessageStore::NextWarningId()
{
    const DWORD id = g_warningStoreNextId;
    g_warningStoreNextId = id + 1 >= 0x7FFFFFFF ? 1 : id + 1;
    return id;
}

void CWarningMessageStore::SetNextWarningId(DWORD id)
{
    g_warningStoreNextId = id == 0 || id >= 0x7FFFFFFF ? 1 : id;
}

void CWarningMessageStore::SetFatalWarning(const wchar_t* text)
{
    if (m_fatal.id != 0)
        return;
    m_fatal.id = NextWarningId();
    m_fatal.text = text ? text : L"";
    m_fatal.caption = GetMessageText(kFatalCaptionText);
    m_fatal.kind = CWarningMessageElement::kKindFatal;
}

void CWarningMessageStore::SetFatalWarningCodes(int a, int b)
{
    if (m_fatal.id != 0)
        return;
    CParamDigit first(a);
    CParamDigit second(b);
    SetFatalWarning(GetMessageText(kDisconnectionText, &first, &second));
}

void CWarningMessageStore::ForceFatalWarning(const wchar_t* text)
{
    m_fatal.id = NextWarningId();
    m_fatal.text = text ? text : L"";
    m_fatal.caption = GetMessageText(kForcedCaptionText);
    m_fatal.kind = CWarningMessageElement::kKindForced;
}

void CWarningMessageStore::AddWarning(const wchar_t* text, DWORD kind)
{
    if (kind == CWarningMessageElement::kKindFatal)
        return;
    CWarningMessageElement element;
    element.id = NextWarningId();
    element.text = text ? text : L"";
    element.caption = element.text;
    element.kind = kind;
    m_queue.AddTail(element);
}

BOOL CWarningMessageStore::PeekFatalWarning(CWarningMessageElement& out) const
{
    if (m_fatal.id == 0)
        return FALSE;
    out = m_fatal;
    return TRUE;
}

BOOL CWarningMessageStore::PeekWarning(CWarningMessageElement& out) const
{
    if (m_queue.IsEmpty())
        return FALSE;
    out = m_queue.GetHead();
    return TRUE;
}

void CWarningMessageStore::RemoveWarning(DWORD id)
{
    POSITION pos = m_queue.GetHeadPosition();
    while (pos != NULL)
    {
        POSITION at = pos;
        if (m_queue.GetNext(pos).id == id)
            m_queue.RemoveAt(at);
    }
}

void CWarningMessageStore::Clear()
{
    m_fatal = CWarningMessageElement();
    m_queue.RemoveAll();
}

CWarningMessageStore& GetWarningMessageStore()
{
    static CWarningMessageStore store;
    return store;
}

BOOL AddWarningMessage(const wchar_t* text)
{
    CWarningMessageStore& store = GetWarningMessageStore();
    CWarningMessageElement before;
    if (store.PeekFatalWarning(before))
        return FALSE;
    store.SetFatalWarning(text);
    return TRUE;
}

BOOL AddWarningMessageWithFlag(const wchar_t* text)
{
    GetWarningMessageStore().ForceFatalWarning(text);
    return TRUE;
}

BOOL AddWarningMessageEx(const wchar_t* text, DWORD kind)
{
    if (kind == CWarningMessageElement::kKindFatal)
        return FALSE;
    GetWarningMessageStore().AddWarning(text, kind);
    return TRUE;
}
