#include "platform/pch.h"

#include "login/create/NewCharaJobChild.h"

#include "data/MessageText.h"
#include "data/tables/DataTables.h"
#include "detailinfo/DetailInfo.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/StillSprite.h"
#include "ui/WindowManager.h"
#include "ui/command/TipText.h"
#include "world/GameCore.h"

IMPLEMENT_DYNAMIC(CListCharaMekeJob, CListBaseChild)
IMPLEMENT_DYNAMIC(CNewCharaJobChild, CNewCharaChild)

namespace {

const int kPageLeft = 34, kPageTop = 144, kPageRight = 530;
const int kTallPageBase = 106;
const RECT kListRect = {16, 40, 244, 216};
const DWORD kListStyle = 0x10060;
const UINT kLayer = 2;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kHeadingColor = 0xFF000000;
const int kHeadingHeight = 20, kHeadingPadding = 16;
const int kJobHeadingX = 16, kJobHeadingWidth = 228;
const int kSkillHeadingX = 280, kSkillHeadingWidth = 196;
const UINT kJobHeadingText = 333, kSkillHeadingText = 351;
const int kHeadingY = 16;
const int kLineX = 260, kLineY = 16, kLineWidth = 4, kLineMinimum = 244, kLineExtra = 22;
const UINT kNoteText = 5119;
const int kNoteX = 16, kNoteY = 224;
const int kSkillTop = 40, kSkillIconX = 288, kSkillNameX = 316, kSkillNameDy = 6;
const int kSkillStillSet = 0;
const int kJobIconStillSet = 2, kJobIconGroup = 99;
const int kSkillDetailKind = 43;
const int kStringDetailKind = 35;

enum { kPrimIcon, kPrimName, kPrimValueIcon0, kPrimValue0, kPrimValueIcon1, kPrimValue1, kPrimValueIcon2, kPrimValue2,
       kPrimCount };
const CSelectListItem::SPrimDef kJobPrims[kPrimCount] = {{0, 0, 0},   {52, 6, 0},   {52, 26, 0},  {92, 26, 0},
                                                         {108, 26, 0}, {148, 26, 0}, {164, 26, 0}, {204, 26, 0}};

void Mark(CDrawPrimitive* prim, DWORD mark, DWORD tag)
{
    if (prim == NULL)
        return;
    prim->SetId(mark);
    prim->SetUserValue(tag);
    prim->SetHitTestable(TRUE);
}

}  // namespace

CListCharaMekeJobItem::CListCharaMekeJobItem(BYTE job)
{
    SetItemId(job);
    SetPrims(kJobPrims, kPrimCount);
}

int CListCharaMekeJobItem::GetIconNumber(int job) { return job == 2 ? 402 : job == 3 ? 403 : 401; }

void CListCharaMekeJobItem::Render(const RECT* rowRect, CDrawPrimitiveLink* link)
{
    if (Place(rowRect, link))
        return;
    CMvDrawLink* draw = dynamic_cast<CMvDrawLink*>(link);
    if (draw == NULL)
        return;
    ClearPrims();
    const int job = GetJob();
    POINT pos;
    GetPrimPos(&pos, kPrimIcon);
    GetPrim(kPrimIcon).prim =
        draw->AddStillSpritePt(kJobIconStillSet, kJobIconGroup, GetIconNumber(job), &pos, kLayer, kWhite, 0.0f, 0, 0);
    GetPrimPos(&pos, kPrimName);
    GetPrim(kPrimName).prim = draw->AddTextAt(CNewCharaJobChild::GetJobName(job), pos, kLayer, kWhite, 0);
    for (int i = 0; i < kValueCount; ++i) {
        const int iconPrim = kPrimValueIcon0 + 2 * i;
        GetPrimPos(&pos, iconPrim);
        CDrawPrimitive* icon = draw->AddSpriteRect(kValuePicture + i, &pos, kLayer, kWhite);
        Mark(icon, kValueMark, static_cast<DWORD>(i));
        GetPrim(iconPrim).prim = icon;

        CStringW value;
        value.Format(L"%d", static_cast<int>(GetCharaSelectData().GetJobValue(static_cast<WORD>(job), i)));
        GetPrimPos(&pos, iconPrim + 1);
        CDrawPrimitive* text = draw->AddTextAt(value, pos, kLayer, kWhite, 0);
        Mark(text, kValueMark, static_cast<DWORD>(i));
        GetPrim(iconPrim + 1).prim = text;
    }
}

void CListCharaMekeJobItem::OnHover()
{
    if (GetJob() == 0 || GetOwnerLink() == NULL)
        return;
    const POINT cursor = CDxWindowManager::GetCursorPoint();
    for (int i = 0; i < GetPrimCount(); ++i) {
        CDrawPrimitive* prim = GetPrim(i).prim;
        if (prim == NULL || prim->GetId() != kValueMark || prim->GetUserValue() >= kValueCount)
            continue;
        RECT r;
        prim->GetRect(&r);
        if (!PtInRect(&r, cursor))
            continue;
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        OffsetRect(&r, w, -h);
        ShowTipText(&r, GetMessageText(kTipText + prim->GetUserValue()));
        return;
    }
}

CListCharaMekeJob::CListCharaMekeJob() : CListBaseChild(kRowHeight), m_jobs(10) {}

void CListCharaMekeJob::SetJobs(const CList<BYTE>& jobs)
{
    RemoveAllItems();
    m_jobs.RemoveAll();
    for (POSITION pos = jobs.GetHeadPosition(); pos != NULL;) {
        const BYTE job = jobs.GetNext(pos);
        m_jobs.AddTail(job);
        AddItem(new CListCharaMekeJobItem(job), CListCharaMekeJobItem::kRowWidth);
    }
}

void CListCharaMekeJob::OnItemHover(CSelectListItem* row)
{
    if (row == NULL) {
        ReleaseDetailInfoIfOwner(GetDetailInfoHolder(), &m_detailOwnerKey);
        return;
    }
    RECT r;
    row->GetScreenRect(&r);
    const CDetailInfoString::CData data(kJobTipText + row->GetItemId());
    CreateDetailInfo(GetDetailInfoHolder(), kStringDetailKind, &r, &data, &m_detailOwnerKey);
}

CNewCharaJobChild::CNewCharaJobChild(CCharaMakeParam* record) : CNewCharaChild(record), m_jobs(10), m_nMaxSkills(0) {}

int CNewCharaJobChild::GetPageHeight(int maxSkills)
{
    return maxSkills <= kShortPageSkills ? kShortPageHeight : kSkillStep * maxSkills + kTallPageBase;
}

int CNewCharaJobChild::GetLineHeight(int maxSkills)
{
    const int skills = kSkillStep * maxSkills;
    return (skills > kLineMinimum ? skills : kLineMinimum) + kLineExtra;
}

int CNewCharaJobChild::CountMaxSkills()
{
    const CCharaSelectData& data = GetCharaSelectData();
    CList<BYTE> nations(10), jobs(10);
    data.GetNationList(nations);
    data.GetJobList(jobs);
    int most = 0;
    for (POSITION n = nations.GetHeadPosition(); n != NULL;) {
        const BYTE nation = nations.GetNext(n);
        for (POSITION j = jobs.GetHeadPosition(); j != NULL;) {
            const int count = data.CountStartSkills(nation, jobs.GetNext(j));
            if (count > most)
                most = count;
        }
    }
    return most;
}

CStringW CNewCharaJobChild::GetJobName(int job)
{
    CDataJob* record = GetGameCore()->GetTables().m_jobTable.Find(static_cast<UINT>(job));
    return record != NULL ? record->GetName() : CStringW();
}

CStringW CNewCharaJobChild::GetSkillName(int skill)
{
    CDataSkill* record = GetGameCore()->GetTables().m_skillTable.Find(static_cast<UINT>(skill));
    return record != NULL ? record->GetName() : CStringW();
}

BOOL CNewCharaJobChild::Create(CDxWindow* parent)
{
    m_nMaxSkills = CountMaxSkills();
    RECT rect = {kPageLeft, kPageTop, kPageRight, kPageTop + GetPageHeight(m_nMaxSkills)};
    const int minimum = GetMinimumWidth();
    if (rect.right - rect.left < minimum)
        rect.right = rect.left + minimum;
    return CDxWindow::Create(&rect, kChild, 0, kWindowId, parent);
}

void CNewCharaJobChild::OnCreate()
{
    // The equipment belongs to a job: it is chosen again after this page.
    if (m_pRecord != NULL)
        for (int i = 0; i < CCharaMakeParam::kEquipFields; ++i)
            m_pRecord->SetEquipItem(i, 0);
    CNewCharaChild::OnCreate();
    CreateBottomButtons();

    if (m_list.Create(&kListRect, kListStyle, kListId, this))
        m_list.ShowWindow(2);
    GetCharaSelectData().GetJobList(m_jobs);
    m_list.SetJobs(m_jobs);

    BOOL offered = FALSE;
    const int selected =
        SelectOfferedRow(m_list, m_pRecord != NULL, m_pRecord != NULL ? m_pRecord->GetJob() : 0, &offered);
    if (!offered && selected == 0 && m_pRecord != NULL)
        // The record's job is not offered: the first one is, with the
        // values and skills the record already holds.
        m_pRecord->SetJob(static_cast<WORD>(m_list.GetItem(0)->GetItemId()));
    SelectionChanged();

    if (m_pClientLink == NULL)
        return;
    m_pClientLink->AddIndexLabel(kJobHeadingX, kHeadingY, kJobHeadingWidth, kHeadingHeight, kLayer, kJobHeadingText,
                                 kHeadingPadding, 0, kHeadingColor, 0);
    m_pClientLink->AddIndexLabel(kSkillHeadingX, kHeadingY, kSkillHeadingWidth, kHeadingHeight, kLayer,
                                 kSkillHeadingText, kHeadingPadding, 0, kHeadingColor, 0);
    m_pClientLink->AddVerticalLine(kLineX, kLineY, kLineWidth, GetLineHeight(m_nMaxSkills), kLayer, kWhite);
    m_pClientLink->AddMessageText(kNoteText, kNoteX, kNoteY, kLayer, kWhite, 0);
}

void CNewCharaJobChild::SelectionChanged()
{
    if (m_pClientLink != NULL)
        m_pClientLink->RemoveByMask(kIconMark | kNameMark, TRUE);
    CSelectListItem* row = m_list.GetSelectedItem();
    if (row == NULL || m_pRecord == NULL)
        return;
    const int job = static_cast<int>(row->GetItemId());
    if (job != m_pRecord->GetJob()) {
        m_pRecord->SetJob(static_cast<WORD>(job));
        GetCharaSelectData().ApplyJobParams(*m_pRecord);
    }
    if (m_pClientLink == NULL)
        return;
    CList<CCharaMakeSkill> skills(10);
    m_pRecord->GetAllSkills(skills);
    int y = kSkillTop;
    for (POSITION pos = skills.GetHeadPosition(); pos != NULL;) {
        const CCharaMakeSkill skill = skills.GetNext(pos);
        if (skill.skillId == 0)
            continue;
        Mark(m_pClientLink->AddStillSprite(kSkillStillSet, 0, static_cast<int>(skill.skillId), kSkillIconX, y, kLayer,
                                           kWhite, 0.0f, 0, 0),
             kIconMark, skill.skillId);
        CStringW name;
        name.Format(L"%s", static_cast<LPCWSTR>(GetSkillName(static_cast<int>(skill.skillId))));
        Mark(m_pClientLink->AddText(name, kSkillNameX, y + kSkillNameDy, kLayer, kWhite, 0), kNameMark,
             skill.skillId);
        y += kSkillStep;
    }
}

void CNewCharaJobChild::Update(DWORD elapsedMs)
{
    CDrawPrimitive* hovered = NULL;
    if (IsActive() && m_pClientLink != NULL) {
        const POINT cursor = CDxWindowManager::GetCursorPoint();
        for (CDrawPrimitive* p = m_pClientLink->GetFirst(); p != NULL; p = m_pClientLink->GetNext(p)) {
            if ((p->GetId() & (kIconMark | kNameMark)) == 0 || p->GetUserValue() == 0)
                continue;
            RECT r;
            p->GetRect(&r);
            if (PtInRect(&r, cursor)) {
                hovered = p;
                break;
            }
        }
    }
    if (hovered != NULL) {
        RECT r;
        hovered->GetRect(&r);
        const CDetailInfoSkillExp::CData data(hovered->GetUserValue());
        CreateDetailInfo(GetDetailInfoHolder(), kSkillDetailKind, &r, &data, &m_detailOwnerKey);
    } else {
        ReleaseDetailInfoIfOwner(GetDetailInfoHolder(), &m_detailOwnerKey);
    }
    CNewCharaChild::Update(elapsedMs);
}

void CNewCharaJobChild::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kListId) {
        if (code == CListBaseChild::kDoubleClick || code == CListBaseChild::kEnter)
            Notify(kNotifyNext);
        else if (code == CListBaseChild::kSelChange)
            SelectionChanged();
        return;
    }
    CNewCharaChild::OnCommand(id, code, param);
}
