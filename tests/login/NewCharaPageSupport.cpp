#include "NewCharaPageSupport.h"
#include "scenes/records/ItemAppearanceTable.h"

#include "login/select/CharaSelectData.h"
#include "platform/seams/GameClock.h"
#include "ui/WindowManager.h"
#include "world/GameCore.h"

namespace
{
const int kSections = 24;

void PutU16(std::vector<BYTE>& out, WORD v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

void PutU32(std::vector<BYTE>& out, DWORD v)
{
    PutU16(out, static_cast<WORD>(v));
    PutU16(out, static_cast<WORD>(v >> 16));
}
}  // namespace

std::vector<BYTE> SMakeBlock::Build() const
{
    std::vector<BYTE> out(2 * kSections, 0);
    auto begin = [&](int section, size_t count) {
        const size_t at = out.size();
        out[2 * section] = static_cast<BYTE>(at);
        out[2 * section + 1] = static_cast<BYTE>(at >> 8);
        out.push_back(static_cast<BYTE>(count));
    };
    auto skills = [&](int section, const std::vector<SSkill>& list) {
        begin(section, list.size());
        for (const SSkill& s : list) {
            PutU16(out, s.key);
            PutU16(out, s.skill);
            PutU16(out, s.level);
        }
    };
    begin(0, nations.size());
    out.insert(out.end(), nations.begin(), nations.end());
    begin(1, jobs.size());
    out.insert(out.end(), jobs.begin(), jobs.end());
    skills(2, jobValues);
    skills(3, nationSkills);
    skills(4, jobSkills);
    for (int section = 5; section <= 9; ++section) {
        begin(section, 0);
        PutU16(out, 0);
    }
    begin(10, styles.size());
    for (const CCharaMakeStyle& s : styles) {
        out.push_back(s.bodyType);
        out.push_back(s.bodyModel);
    }
    for (int section = 11; section <= 15; ++section)
        begin(section, 0);
    for (int k = 0; k < 4; ++k) {
        begin(16 + k, equipment[k].size());
        for (const SEquip& e : equipment[k]) {
            out.push_back(e.job);
            out.push_back(e.bodyType);
            PutU32(out, e.item);
        }
    }
    begin(20, 0);
    begin(21, 0);
    begin(22, 0);
    PutU32(out, fixedItem);
    begin(23, 0);
    return out;
}

BOOL CWizardStandIn::Make()
{
    const RECT r = {0, 0, 864, 664};
    if (!Create(&r, kTopLevel, 0, 10019, CDxWindowManager::GetDesktopRoot()))
        return FALSE;
    ShowWindow(0);
    return TRUE;
}

int CWizardStandIn::Count(UINT code) const
{
    int n = 0;
    for (const SNotice& notice : notices)
        n += notice.code == code ? 1 : 0;
    return n;
}

void NewCharaPageTest::SetUp()
{
    LoginTest::SetUp();
    SetManualClock(&m_clock);
    CDxWindowManager::Reset();
    if (GetGameCore() == NULL)
        m_ownCore.reset(new CGameCore);
    GetCharaSelectData().Reset();
    ASSERT_TRUE(m_wizard.Make());
}

void NewCharaPageTest::TearDown()
{
    m_wizard.DestroyWindow();
    GetCharaSelectData().Reset();
    if (GetGameCore() != NULL)
        GetItemAppearanceTable().ClearItemAppearances();
    m_ownCore.reset();
    SetManualClock(NULL);
    LoginTest::TearDown();
}

void NewCharaPageTest::UseBlock(const SMakeBlock& block)
{
    const std::vector<BYTE> bytes = block.Build();
    GetCharaSelectData().SetMakeData(static_cast<int>(bytes.size()), bytes.data());
}

void NewCharaPageTest::KnowItems(const std::vector<DWORD>& items)
{
    CGameCore* core = GetGameCore();
    ASSERT_TRUE(core != NULL);
    core->SetItemAppearances(&GetItemAppearanceTable());
    for (DWORD item : items)
        GetItemAppearanceTable().AddRecord(new SItemAppearance{item, static_cast<WORD>(item % 1000), 0});
}

void NewCharaPageTest::Frame(DWORD elapsedMs)
{
    m_clock += elapsedMs;
    CDxWindowManager::Tick();
}
