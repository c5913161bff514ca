// The warning messages the scenes show: one fatal warning that ends the game
// in the error scene, shown by every scene, and a queue of ordinary warnings
// that the main scene shows one after another. One store for the process.
#pragma once

// One warning. Kinds: 0 fatal, 1 forced fatal notice, 3 empty; queued
// warnings carry the server's kind (never 0).
class CWarningMessageElement
{
public:
    enum { kKindFatal = 0, kKindForced = 1, kKindEmpty = 3 };

    CWarningMessageElement() : id(0), kind(kKindEmpty) {}

    DWORD id;  // 0: no warning
    CStringW text;
    CStringW caption;
    DWORD kind;
};

class CWarningMessageStore
{
public:
    // Caption texts of the fatal slot.
    static constexpr int kFatalCaptionText = 2554;
    static constexpr int kForcedCaptionText = 2607;
    // Text of the disconnection notice with its two numbers.
    static constexpr int kDisconnectionText = 2549;

    CWarningMessageStore();

    // Taken only while the fatal slot is empty.
    void SetFatalWarning(const wchar_t* text);
    void SetFatalWarningCodes(int a, int b);
    // Always taken, replacing a fatal warning already there.
    void ForceFatalWarning(const wchar_t* text);
    // Appends an ordinary warning; kind 0 is not queued.
    void AddWarning(const wchar_t* text, DWORD kind);
    // FALSE when the slot (queue) is empty; nothing is removed.
    BOOL PeekFatalWarning(CWarningMessageElement& out) const;
    BOOL PeekWarning(CWarningMessageElement& out) const;
    // Removes every queued warning with that id.
    void RemoveWarning(DWORD id);
    void Clear();
    INT_PTR GetWarningCount() const { return m_queue.GetCount(); }

    // Ids run from 1 to 0x7FFFFFFE and then start at 1 again.
    static DWORD NextWarningId();
    // Where the counter goes on (1 to 0x7FFFFFFE).
    static void SetNextWarningId(DWORD id);

private:
    CWarningMessageElement m_fatal;
    CList<CWarningMessageElement, const CWarningMessageElement&> m_queue;
};

CWarningMessageStore& GetWarningMessageStore();

// The handlers' calls: the fatal warning (dropped while one is there; TRUE
// when it was taken), the forced notice (always TRUE) and a queued warning
// of the server's kind (FALSE for kind 0).
BOOL AddWarningMessage(const wchar_t* text);
BOOL AddWarningMessageWithFlag(const wchar_t* text);
BOOL AddWarningMessageEx(const wchar_t* text, DWORD kind);
