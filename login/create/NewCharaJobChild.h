// The wizard's third page: the jobs the creation data offers, each row with
// its three starting values, and beside the list the starting skills the
// character will have (the job's, then the nation's). The page grows with the
// largest number of starting skills any nation and job give. Opening it
// takes off the equipment chosen earlier: it belongs to a job.
#pragma once

#include "login/create/NewCharaChild.h"
#include "ui/command/SelectionList.h"

class CListCharaMekeJobItem : public CSelectListItem
{
public:
    enum
    {
        kRowWidth = 212,
        kLayer = 10,
        kValueCount = 3,
        kValuePicture = 219,
        kTipText = 312,
    };
    static constexpr DWORD kValueMark = 0x80000000;

    explicit CListCharaMekeJobItem(BYTE job);
    void Render(const RECT* rowRect, CDrawPrimitiveLink* link) override;
    void OnHover() override;
    BYTE GetJob() const { return static_cast<BYTE>(GetItemId()); }
    // The job's icon in still group 99 of set 2.
    static int GetIconNumber(int job);
};

class CListCharaMekeJob : public CListBaseChild
{
    DECLARE_DYNAMIC(CListCharaMekeJob)

public:
    enum { kRowHeight = 48, kJobTipText = 2007 };

    CListCharaMekeJob();
    void SetJobs(const CList<BYTE>& jobs);
    const CList<BYTE>& GetJobs() const { return m_jobs; }
    void OnItemHover(CSelectListItem* row) override;

private:
    CList<BYTE> m_jobs;
};

class CNewCharaJobChild : public CNewCharaChild
{
    DECLARE_DYNAMIC(CNewCharaJobChild)

public:
    enum
    {
        kWindowId = 10102,
        kListId = 14000,
        kSkillStep = 30,
        kShortPageHeight = 316,
        kShortPageSkills = 6,
    };
    static constexpr DWORD kNameMark = 0x40000000;
    static constexpr DWORD kIconMark = 0x80000000;

    explicit CNewCharaJobChild(CCharaMakeParam* record);

    BOOL Create(CDxWindow* parent) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void Update(DWORD elapsedMs) override;
    void SelectionChanged();

    // The page height for at most n starting skills, and the height of the
    // line between the list and the skills.
    static int GetPageHeight(int maxSkills);
    static int GetLineHeight(int maxSkills);
    // The largest number of starting skills over the offered nations and jobs.
    static int CountMaxSkills();

    static CStringW GetJobName(int job);
    static CStringW GetSkillName(int skill);

    CListCharaMekeJob& GetList() { return m_list; }
    int GetMaxSkills() const { return m_nMaxSkills; }

private:
    CListCharaMekeJob m_list;
    CList<BYTE> m_jobs;
    int m_nMaxSkills;
};
