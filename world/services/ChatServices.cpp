#include "platform/pch.h"

#include "world/services/ChatServices.h"

#include "world/services/ServiceCallObserver.h"

BOOL CChatLogStore::EnsureBuffer() {
    m_hasBuffer = AnswerServiceQuery("ChatLogStore::EnsureBuffer", TRUE);
    return m_hasBuffer;
}

CChatLogStore& GetChatLogStore() {
    static CChatLogStore store;
    return store;
}

void ResetChatRoomManager() { NotifyServiceCall("ResetChatRoomManager"); }
void ResetMailManager() { NotifyServiceCall("ResetMailManager"); }
void ClearChatWindow() { NotifyServiceCall("ClearChatWindow"); }

namespace {
// The program's own string table, where the texts of the start errors live.
CString LoadStartErrorFormat(UINT id, const char* fallback) {
    CString text;
    if (!text.LoadString(id) || text.IsEmpty())
        text = fallback;
    return text;
}
}  // namespace

void BuildStartErrorText(CString& out, int code) {
    const DWORD value = static_cast<DWORD>(code);
    UINT id = 30001;
    const char* fallback = "The client cannot start (%08x).";
    if (value >= 0x82000001u && value <= 0x8200000Eu) {
        id = 30003;
        fallback = "The 3D device could not be initialised (%08x).";
    } else if (value >= 0x20000001u && value <= 0x20000006u) {
        id = 30002;
        fallback = "The game data could not be initialised (%08x).";
    }
    out.Format(LoadStartErrorFormat(id, fallback), value);
}
