#include "world/ServerAddress.h"

void CServerAddress::Set(const char* text)
{
    CString copy(text ? text : "");
    m_host.Empty();
    m_port.Empty();
    Parse(copy);
}

void CServerAddress::Parse(CString& text)
{
    text.Trim();
    if (text.IsEmpty())
        return;
    const int colon = text.Find(':');
    if (colon <= 0) {
        m_host = text;
        return;
    }
    m_host = text.Left(colon);
    m_host.TrimRight();
    text = text.Mid(colon + 1);
    if (text.IsEmpty() || text[0] == ':')
        return;
    const int next = text.Find(':');
    if (next > 0) {
        m_port = text.Left(next);
        text = text.Mid(next + 1);
    } else {
        m_port = text;
        text.Empty();
    }
}

CServerAddress& GetServerAddress()
{
    static CServerAddress address;
    return address;
}
