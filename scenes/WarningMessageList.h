// The system notice: one notice at a time for messages that must not pile up.
// A notice is taken only while none is pending; whoever shows it dismisses
// it, and only then can the next one come.
#pragma once

class CWarningMessageList
{
public:
    // Caption texts of the two kinds of notice.
    static constexpr int kCaptionText = 2554;
    static constexpr int kFlaggedCaptionText = 2607;

    CWarningMessageList();

    // One queued warning of the server; its text is also its caption.
    struct SQueuedWarning
    {
        int id;
        CStringW text;
        DWORD kind;
    };

    // TRUE when the text became the pending notice; FALSE (dropped) while
    // another is pending.
    BOOL Add(const wchar_t* text, DWORD flag, int caption);
    // Always takes the text, replacing a pending notice.
    void Force(const wchar_t* text, DWORD flag, int caption);
    // Appends an ordinary warning, shown after those before it; kind 0 (the
    // fatal kind) is not queued and answers FALSE.
    BOOL Queue(const wchar_t* text, DWORD kind);
    // The head of the queue; FALSE when it is empty. Nothing is removed.
    BOOL PeekQueued(SQueuedWarning& out) const;
    // Removes every queued warning with that id.
    void RemoveQueued(int id);
    INT_PTR GetQueuedCount() const { return m_queue.GetCount(); }
    BOOL IsPending() const { return m_pending; }
    const CStringW& GetText() const { return m_text; }
    int GetCaption() const { return m_caption; }
    DWORD GetFlag() const { return m_flag; }
    // Serial of the last notice taken: 1 to 0x7FFFFFFE, then 1 again.
    int GetSerial() const { return m_serial; }
    void Dismiss();

private:
    int NextSerial();

    CList<SQueuedWarning, const SQueuedWarning&> m_queue;
    BOOL m_pending;
    CStringW m_text;
    int m_caption;
    DWORD m_flag;
    int m_serial;
};

CWarningMessageList& GetWarningMessageList();
// The text as a notice with caption 2554; dropped while one is pending.
BOOL AddWarningMessage(const wchar_t* text);
// The same with caption 2607 and the notice's flag word 1, taken even while
// another is pending (it replaces it); always TRUE.
BOOL AddWarningMessageWithFlag(const wchar_t* text);
// An ordinary warning of the server's kind, queued behind the others; kind 0
// is not queued (FALSE).
BOOL AddWarningMessageEx(const wchar_t* text, DWORD kind);
