// Services of the chat code that the world state relies on: the chat-log line
// record and the chat-log store. Built above the world state; until it lands
// the world state carries minimal versions here.
#pragma once

// One line of the chat log.
class CChatLineInfo {
public:
    CChatLineInfo() : m_type(0), m_code(0), m_third(0), m_fourth(0), m_flag(0) {}
    CChatLineInfo(DWORD type, DWORD code, LPCWSTR text)
        : m_type(type), m_code(code), m_third(0), m_fourth(0), m_flag(0), m_secondText(text) {}

    DWORD m_type;
    DWORD m_code;
    DWORD m_third;
    DWORD m_fourth;
    BYTE m_flag;
    CStringW m_firstText;
    CStringW m_secondText;
};

// The chat-log store: it keeps copies of the lines it is given.
class CChatLogStore {
public:
    CChatLogStore() : m_hasBuffer(FALSE) {}
    void AddChatLogLine(const CChatLineInfo& line) { m_lines.Add(line); }
    void Clear() { m_lines.RemoveAll(); }
    // Makes sure the store has its 24,576-byte buffer; FALSE when it cannot.
    BOOL EnsureBuffer();

    CArray<CChatLineInfo, const CChatLineInfo&> m_lines;
    BOOL m_hasBuffer;
};

CChatLogStore& GetChatLogStore();

void ResetChatRoomManager();
void ResetMailManager();
// Clears the chat window's input and lines when the window exists.
void ClearChatWindow();

// The message of a start error, with the code as its "%08x" field: text
// 30003 for the device codes 0x82000001 to 0x8200000E, 30002 for the game
// data codes 0x20000001 to 0x20000006, 30001 for any other.
void BuildStartErrorText(CString& out, int code);
