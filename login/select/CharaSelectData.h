// The character select store: what the client knows of the account's
// characters during character selection, and the state word that tells the
// selection scenes how their latest category-10 request ended. The category-10
// handler writes it when replies arrive; the scenes set the waiting states and
// poll it. Plain data, so that the handlers need no scene to reach it.
#pragma once

#include "protocol/objects/LoginObjects.h"

struct SCharaMakeRecord;
struct CCharaMakeStyle;
struct CCharaMakeColor;
struct CCharaMakePos;
class CCharaMakeParam;

class CCharaSelectData
{
public:
    // Request kinds k (0 character list, 1 creation data, 2 create, 3 delete,
    // 4 enter, 5 sub-command 6, 6 sub-command 7): state 3k while waiting,
    // 3k+1 refused, 3k+2 done; kIdle while nothing is outstanding.
    enum { kIdle = 21, kRequestKinds = 7, kMaxCharacters = 20 };
    // The flag of a character that must take a new name before it can play.
    static const DWORD kRenameFlag = 0x80000000;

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
    BOOL IsWaiting0() const { return IsWaiting(0); }
    BOOL IsWaiting1() const { return IsWaiting(1); }
    BOOL IsWaiting2() const { return IsWaiting(2); }
    BOOL IsWaiting3() const { return IsWaiting(3); }
    BOOL IsWaiting4() const { return IsWaiting(4); }
    BOOL IsWaiting5() const { return IsWaiting(5); }
    BOOL IsWaiting6() const { return IsWaiting(6); }
    BOOL IsDone0() const { return IsDone(0); }
    BOOL IsDone1() const { return IsDone(1); }
    BOOL IsDone2() const { return IsDone(2); }
    BOOL IsDone3() const { return IsDone(3); }
    BOOL IsDone4() const { return IsDone(4); }
    BOOL IsDone5() const { return IsDone(5); }
    BOOL IsDone6() const { return IsDone(6); }
    BOOL IsWaitingName() const { return IsWaiting(5); }
    BOOL IsWaitingRename() const { return IsWaiting(6); }

    DWORD GetResultCode() const { return m_dwResultCode; }
    DWORD GetCreatedId() const { return m_dwResultValue; }

    const CGameCharacterInfoArray& GetCharacterList() const { return m_characters; }
    // The list becomes the reply's characters, in its order.
    void LoadCharacterList(const CGameCharacterNotifyObj& reply);
    // Removes the first character with the id; FALSE when none has it.
    BOOL RemoveCharacter(DWORD id);
    // The first character with the id takes the name, and loses the flag
    // (bit 31) that asked for a new name; nothing when none has the id.
    void RenameCharacter(DWORD id, LPCWSTR name);
    // Whether the current world has room for one more character: extra-class
    // characters (class above 3) do not count while reply field 4 is negative.
    BOOL CanCreateCharacter() const;
    // The server accepted the character: the player's own character takes its
    // id, and the application records the entry time and moves to play.
    void EnterGame(DWORD characterId);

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

    // The creation data, read only through the block readers. A lookup by
    // index answers the last entry for an index past the end of its list, and
    // a zeroed entry for an empty list. Every list lookup empties its output
    // first and returns the count.
    int GetNationList(CList<BYTE>& out) const;
    int GetJobList(CList<BYTE>& out) const;
    // The first section-2 value of the job and index; 0 when none.
    WORD GetJobValue(WORD job, int index) const;
    int GetStyleList(CList<CCharaMakeStyle>& out) const;
    int GetColorListA(CList<CCharaMakeColor>& out) const;
    int GetColorListB(CList<CCharaMakeColor>& out) const;
    int GetPartATypeList(CList<int>& out) const;
    int GetPartBList(CList<int>& out, const CCharaMakeParam& param) const;
    int GetPartAVariantList(CList<int>& out, const CCharaMakeParam& param) const;
    int GetPartATypeCount() const;
    int GetPartBMaxCount() const;
    int GetPartAVariantMaxCount() const;
    int GetEquipCandidates1(CList<int>& out, const CCharaMakeParam& param) const;
    int GetEquipCandidates2(CList<int>& out, const CCharaMakeParam& param) const;
    int GetEquipCandidates3(CList<int>& out, const CCharaMakeParam& param) const;
    int GetEquipCandidates4(CList<int>& out, const CCharaMakeParam& param) const;
    DWORD GetFixedItem() const;
    int GetStartPositions(CList<CCharaMakePos>& out) const;
    BYTE GetStyleBodyType(int index) const;
    BYTE GetBodyType(const CCharaMakeParam& param) const;
    BYTE GetBodyModel(const CCharaMakeParam& param) const;
    int GetPartB(const CCharaMakeParam& param) const;
    int GetPartAType(const CCharaMakeParam& param) const;
    int GetPartAVariant(const CCharaMakeParam& param) const;
    CCharaMakeColor GetColorA(const CCharaMakeParam& param) const;
    CCharaMakeColor GetColorB(const CCharaMakeParam& param) const;
    // Section-3 skills of the nation plus section-4 skills of the job whose
    // level is not 0.
    int CountStartSkills(WORD nation, WORD job) const;

    // The record's nation skills (section 3), and its job values and job
    // skills (sections 2 and 4); without creation data the record is left
    // as it is.
    void ApplyNationSkills(CCharaMakeParam& param) const;
    void ApplyJobParams(CCharaMakeParam& param) const;
    // A default record with the first nation and job and their values.
    void InitMakeParam(CCharaMakeParam& param) const;
    // The 108-byte create request of the record.
    void BuildCreateRequest(SCharaMakeRecord& out, const CCharaMakeParam& param) const;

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
