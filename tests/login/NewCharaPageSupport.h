// What the tests of the creation pages share: a creation data block built
// from sections, the store and the item look table holding it for one test,
// and a window standing in for the wizard that keeps what the pages post.
#pragma once

#include <memory>
#include <vector>

#include "LoginTestSupport.h"
#include "login/select/CharaMakeParam.h"
#include "ui/MvBaseWindow.h"
#include "world/GameCore.h"

// The sections of a creation data block (24 offsets, then each section's
// count and records). Sections 5 to 9 and 20 to 22 are written empty.
struct SMakeBlock
{
    struct SEquip
    {
        BYTE job;
        BYTE bodyType;
        DWORD item;
    };
    struct SSkill
    {
        WORD key;
        WORD skill;
        WORD level;
    };

    std::vector<BYTE> nations = {1};
    std::vector<BYTE> jobs = {1};
    std::vector<SSkill> jobValues;     // key job, skill = index, level = value
    std::vector<SSkill> nationSkills;  // key nation
    std::vector<SSkill> jobSkills;     // key job
    std::vector<CCharaMakeStyle> styles = {{0, 0}};
    std::vector<SEquip> equipment[4];  // sections 16 to 19
    DWORD fixedItem = 0;

    std::vector<BYTE> Build() const;
};

// The wizard's place: a top-level window that records the pages' notices.
class CWizardStandIn : public CMvBaseWindow
{
public:
    struct SNotice
    {
        UINT id;
        UINT code;
        UINT param;
    };

    BOOL Make();
    void OnCommand(UINT id, UINT code, UINT param) override { notices.push_back(SNotice{id, code, param}); }
    int Count(UINT code) const;

    std::vector<SNotice> notices;
};

class NewCharaPageTest : public LoginTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The block goes to the store; items get look ids in the item look table.
    void UseBlock(const SMakeBlock& block);
    void KnowItems(const std::vector<DWORD>& items);
    // One frame of the window system.
    void Frame(DWORD elapsedMs = 16);

    CCharaMakeParam m_record;
    CWizardStandIn m_wizard;
    volatile DWORD m_clock = 100000;
    std::unique_ptr<CGameCore> m_ownCore;
};
