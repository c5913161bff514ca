// The character select store: what the client knows of the account's
// characters during character selection, and the state word that tells the
// selection scenes how their latest category-10 request ended. The category-10
// handler writes it when replies arrive; the scenes set the waiting states and
// poll it. Plain data, so that the handlers need no scene to reach it.
#pragma once

#include "protocol/objects/LoginObjects.h"

class CCharaSelectData
{
public:
    // Request kinds k (0 character list, 1 creation data, 2 create, 3 delete,
    // 4 enter, 5 name, 6 rename): state 3k while waiting, 3k+1 refused,
    // 3k+2 done; kIdle while nothing is outstanding.
    enum { kIdle = 21, kRequestKinds = 7, kMaxCharacters = 20 };

    CCharaSelectData();
    ~CCharaSelectData();

    int GetState() const { return m_nState; }
    void SetWaiting(int kind);
    BOOL IsWaiting(int kind) const { return m_nState == 3 * kind; }
    BOOL IsDone(int kind) const { return m_nState == 3 * kind + 2; }
    // Refused: the result code takes the value. Done: kind 2 keeps the value
    // as the created character's id, the others as the result code.
    void SetResult(int kind, BOOL failed, DWORD value);

    void SetWaiting0() { SetWaiting(0); }
    void SetWaiting1() { SetWaiting(1); }
    void SetWaiting2() { SetWaiting(2); }
    void SetWaiting3() { SetWaiting(3); }
    void SetWaiting4() { SetWaiting(4); }
    void SetWaiting5() { SetWaiting(5); }
    void SetWaiting6() { SetWaiting(6); }
    void SetResult0(BOOL failed, DWORD value) { SetResult(0, failed, value); }
    void SetResult1(BOOL failed, DWORD value) { SetResult(1, failed, value); }
    void SetResult2(BOOL failed, DWORD value) { SetResult(2, failed, value); }
    void SetResult3(BOOL failed, DWORD value) { SetResult(3, failed, value); }
    void SetResult4(BOOL failed, DWORD value) { SetResult(4, failed, value); }
    void SetResult5(BOOL failed, DWORD value) { SetResult(5, failed, value); }
    void SetResult6(BOOL failed, DWORD value) { SetResult(6, failed, value); }
    BOOL IsWaitingName() const { return IsWaiting(5); }
    BOOL IsWaitingRename() const { return IsWaiting(6); }

    DWORD GetResultCode() const { return m_dwResultCode; }
    DWORD GetCreatedId() const { return m_dwResultValue; }

    const CGameCharacterInfoArray& GetCharacterList() const { return m_characters; }
    // The list becomes the reply's characters, in its order.
    void LoadCharacterList(const CGameCharacterNotifyObj& reply);

    void SetReplyField3(int v) { m_nReplyFields[0] = v; }
    // Also tells the application how many characters a world may hold: four
    // when the value is 0 or more, else three.
    void SetReplyField4(int v);
    void SetReplyField5(int v) { m_nReplyFields[2] = v; }
    void SetReplyField6(int v) { m_nReplyFields[3] = v; }
    int GetReplyField3() const { return m_nReplyFields[0]; }
    int GetReplyField4() const { return m_nReplyFields[1]; }
    int GetReplyField5() const { return m_nReplyFields[2]; }
    int GetReplyField6() const { return m_nReplyFields[3]; }
    void SetCurrentWorld(DWORD world) { m_dwCurrentWorld = world; }
    DWORD GetCurrentWorld() const { return m_dwCurrentWorld; }

    // Frees the old creation block and keeps a copy of the new one (a
    // negative or zero size keeps none).
    void SetMakeData(int size, const BYTE* bytes);
    BOOL HasMakeData() const { return m_pMakeData != NULL; }
    int GetMakeDataSize() const { return m_nMakeDataSize; }
    const BYTE* GetMakeData() const { return m_pMakeData; }

    // Back to the state of a new store (between sessions and in tests).
    void Reset();

private:
    CCharaSelectData(const CCharaSelectData&);
    CCharaSelectData& operator=(const CCharaSelectData&);

    int m_nState;
    DWORD m_dwResultCode;
    DWORD m_dwResultValue;
    CGameCharacterInfoArray m_characters;
    BYTE* m_pMakeData;
    int m_nMakeDataSize;
    int m_nReplyFields[4];
    DWORD m_dwCurrentWorld;
};

// The one store, made at its first use.
CCharaSelectData& GetCharaSelectData();
