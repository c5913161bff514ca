// The game server's address that a successful login reply names, kept as host
// and port texts for the scene that connects to it. One instance per run.
#pragma once


class CServerAddress
{
public:
    // Empties both texts, then parses its own copy of text.
    void Set(const char* text);
    // "host[:port[:rest]]" with blanks trimmed around the whole and before the
    // first ':'. Parts the text lacks leave their old value; text is consumed.
    void Parse(CString& text);

    const CString& GetHost() const { return m_host; }
    // Not trimmed: the reader's decimal conversion skips leading blanks.
    const CString& GetPort() const { return m_port; }

private:
    CString m_host;
    CString m_port;
};

CServerAddress& GetServerAddress();
