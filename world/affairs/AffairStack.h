// The affair queue: deferred game events aimed at objects of the world by game
// object id. Handlers, windows, scenes and scripts push; the main scene pumps
// the queue once a frame, first in, first out.
#pragma once

class CChatLineInfo;

class CAffairStack {
public:
    enum EKind { kDataAffair = 0, kEventAffair = 1, kValueAffair = 2 };

    // Size of the argument block that PushAffair keeps.
    static const UINT kArgumentBlockBytes = 256;

    // One queued affair; it owns its argument bytes.
    class CAffair {
    public:
        CAffair() : m_kind(0), m_flag(0), m_affairId(0), m_objectId(0), m_dataSize(0), m_data(NULL) {}
        ~CAffair();
        CAffair(const CAffair&) = delete;
        CAffair& operator=(const CAffair&) = delete;

        BYTE m_kind;
        BYTE m_flag;
        WORD m_affairId;
        DWORD m_objectId;
        DWORD m_dataSize;
        BYTE* m_data;
    };

    CAffairStack() : m_affairs(10) {}
    ~CAffairStack() { ClearAffairs(); }

    // A data affair with a copy of the caller's argument block. The affair
    // always keeps 256 bytes; at most bufferBytes of them come from the
    // buffer, the rest are zero. A NULL buffer gives an affair without data.
    void PushAffair(DWORD objectId, WORD affairId, const void* buffer, UINT bufferBytes, BYTE flag);
    template <size_t N>
    void PushAffair(DWORD objectId, WORD affairId, const BYTE (&buffer)[N], BYTE flag) {
        PushAffair(objectId, affairId, buffer, (UINT)N, flag);
    }
    void PushAffair(DWORD objectId, WORD affairId, BYTE flag) { PushAffair(objectId, affairId, NULL, 0, flag); }
    // A data affair with a copy of the block (no data without a block or size).
    void PushAffairData(DWORD objectId, WORD affairId, const void* block, UINT size, BYTE flag);
    void PushAffairEvent(DWORD objectId, WORD affairId, BYTE flag);
    void PushAffairValue(DWORD objectId, WORD affairId, DWORD value, BYTE flag);
    // Affair 284 with the value and the text; nothing for an empty text.
    void PushStringAffair(LPCWSTR text, DWORD value);
    // Affair 338: a chat-log line with two values.
    void PushMessageAffair(const CChatLineInfo& line, DWORD firstValue, DWORD secondValue);
    void PushLineAffair14(LPCWSTR text, DWORD firstValue, BYTE lineFlag);
    void PushLineAffair3(LPCWSTR text, DWORD firstValue);
    void PushLineAffair15(DWORD secondValue, LPCWSTR name, LPCWSTR text, DWORD firstValue);

    // Runs and removes every queued affair, also those queued while it runs.
    void PumpAffairs();
    // Removes every queued affair without running it.
    void ClearAffairs();

    INT_PTR GetCount() const { return m_affairs.GetCount(); }
    // The affair at a position from the head, or NULL.
    const CAffair* PeekAffair(INT_PTR index) const;

private:
    CAffair* NewAffair(BYTE kind, DWORD objectId, WORD affairId, BYTE flag);

    CTypedPtrList<CPtrList, CAffair*> m_affairs;
};

CAffairStack& GetAffairStack();
