#include "platform/pch.h"

#include "login/create/NewCharaEndChild.h"

#include "data/MessageText.h"
#include "detailinfo/DetailInfo.h"
#include "detailinfo/DetailPanel.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectHost.h"
#include "ui/DrawPrimitive.h"
#include "ui/Plates.h"
#include "ui/StillSprite.h"
#include "ui/WindowManager.h"
#include "ui/command/TipText.h"
#include "world/GameCore.h"

IMPLEMENT_DYNAMIC(CNewCharaEndChild, CNewCharaChild)

namespace {

const RECT kPageRect = {144, 134, 464, 426};
const int kPageStyle = 0;
const UINT kLayer = 2;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kShadow = 0xFF000000;
const int kHeadingPadding = 16;

const int kNameX = 24, kNameY = 40;
const int kNationIconX = 24, kNationIconY = 96, kNationNameX = 50, kNationNameY = 96;
const int kNationIconBase = 1091;
const int kNationIconLast = 11;
const int kJobIconX = 24, kJobIconY = 152, kJobNameX = 76, kJobNameY = 158;
const int kJobStillSet = 2, kJobStillGroup = 99, kJobStillFirst = 401;
const int kValuePicture = 219;
const int kValueLeft = 76, kValueStep = 76, kValueWidth = 68, kValueTop = 180, kValueBottom = 200;
const int kSkillX = 24, kSkillStep = 28, kSkillY = 208;
const UINT kValueTipBase = 312;
const UINT kJobTextBase = 2007;

int NationIcon(int nation) { return kNationIconBase + (nation >= 1 && nation <= kNationIconLast ? nation : 0); }

// Jobs 1 to 3 have their own icon; any other shows the first.
int JobIcon(int job) { return kJobStillFirst + (job >= 1 && job <= 3 ? job - 1 : 0); }

CStringW RecordName(const CDataBaseTableMap& table, DWORD id)
{
    CGameCore* core = GetGameCore();
    return core != NULL ? core->GetRecordName(table, id) : CStringW();
}

template <class T>
T* Mark(T* p, DWORD mark, DWORD tag)
{
    if (p != NULL) {
        p->SetId(mark);
        p->SetUserValue(tag);
        p->SetHitTestable(TRUE);
    }
    return p;
}

}  // namespace

CNewCharaEndChild::CNewCharaEndChild(CCharaMakeParam* record) : CNewCharaChild(record), m_nCreateTimer(-1) {}

BOOL CNewCharaEndChild::Create(CDxWindow* parent)
{
    m_nCreateTimer = -1;
    return CDxWindow::Create(&kPageRect, kChild, kPageStyle, kWindowId, parent);
}

void CNewCharaEndChild::OnCreate()
{
    CNewCharaChild::OnCreate();
    CreateBottomButtons(kCreatePicture);
    CMvDrawLink* link = GetClientLink();
    if (link == NULL || m_pRecord == NULL)
        return;
    static const SIndexLabelItem kHeadings[] = {{16, 16, 302, 0}, {16, 72, 310, 0}, {16, 128, 335, 0}};
    link->AddIndexLabels(kHeadings, 3, 0, kLayer, kHeadingPadding, 0);

    link->AddTextShadow(m_pRecord->GetName(), kNameX, kNameY, kLayer, kWhite, kShadow, 0);

    CGameCore* core = GetGameCore();
    const int nation = m_pRecord->GetNation();
    link->AddSprite(NationIcon(nation), kNationIconX, kNationIconY, kLayer, kWhite);
    if (core != NULL)
        link->AddTextShadow(RecordName(core->GetTables().m_nationTable, nation), kNationNameX, kNationNameY, kLayer,
                            kWhite, kShadow, 0);

    const int job = m_pRecord->GetJob();
    Mark(link->AddStillSprite(kJobStillSet, kJobStillGroup, JobIcon(job), kJobIconX, kJobIconY, kLayer, kWhite, 0.0f,
                              0, 0),
         kJobMark, static_cast<DWORD>(job));
    if (core != NULL)
        link->AddTextShadow(RecordName(core->GetTables().m_jobTable, job), kJobNameX, kJobNameY, kLayer, kWhite,
                            kShadow, 0);

    for (int i = 0; i < 3; ++i) {
        CStringW value;
        value.Format(L"%d", m_pRecord->GetJobValue(i));
        const SLabelPlate plate = {kValuePicture + i, value, kValueMark, static_cast<DWORD>(i), kWhite, 0, kWhite};
        const RECT rect = {kValueLeft + kValueStep * i, kValueTop, kValueLeft + kValueStep * i + kValueWidth,
                           kValueBottom};
        DrawTextPlateRect(link, &plate, &rect, kLayer, TRUE);
    }

    CList<CCharaMakeSkill> skills;
    m_pRecord->GetAllSkills(skills);
    int k = 0;
    for (POSITION pos = skills.GetHeadPosition(); pos != NULL; ++k) {
        const CCharaMakeSkill& skill = skills.GetNext(pos);
        Mark(link->AddStillSprite(0, 0, static_cast<int>(skill.skillId), kSkillX + kSkillStep * k, kSkillY, kLayer,
                                  kWhite, 0.0f, 0, 0),
             kSkillMark, skill.skillId);
    }
    // The plates' primitives answer the pointer too.
    for (CDrawPrimitive* p = link->GetFirst(); p != NULL; p = link->GetNext(p)) {
        if (p->GetId() == kValueMark)
            p->SetHitTestable(TRUE);
    }
}

void CNewCharaEndChild::UpdateHover()
{
    CDetailPanel* holder = GetDetailInfoHolder();
    CMvDrawLink* link = GetClientLink();
    CDrawPrimitive* hit = NULL;
    if (link != NULL && IsActive()) {
        POINT cursor = CDxWindowManager::GetCursorPoint();
        hit = link->HitTestScreen(&cursor);
    }
    RECT anchor;
    if (hit != NULL)
        hit->GetRect(&anchor);
    if (hit != NULL && (hit->GetId() & kValueMark)) {
        ShowTipText(&anchor, GetMessageText(kValueTipBase + hit->GetUserValue()));
    } else if (hit != NULL && (hit->GetId() & kSkillMark)) {
        const CDetailInfoSkillExp::CData data(hit->GetUserValue());
        CreateDetailInfo(holder, CDetailInfoSkillExp::kKind, &anchor, &data, &m_detailOwnerKey);
    } else if (hit != NULL && (hit->GetId() & kJobMark)) {
        const CDetailInfoString::CData data(kJobTextBase + hit->GetUserValue());
        CreateDetailInfo(holder, CDetailInfoString::kKind, &anchor, &data, &m_detailOwnerKey);
    } else {
        ReleaseDetailInfoIfOwner(holder, &m_detailOwnerKey);
    }
}

void CNewCharaEndChild::Update(DWORD elapsedMs)
{
    UpdateHover();
    if (m_nCreateTimer >= 0) {
        // Held just past the delay: the count never grows without end.
        const DWORD total = static_cast<DWORD>(m_nCreateTimer) + elapsedMs;
        m_nCreateTimer = total > kFinishDelayMs ? kFinishDelayMs + 1 : static_cast<int>(total);
        // Asked again every frame until the wizard has ended; the wizard's
        // queue keeps one of identical pending notifications.
        if (m_nCreateTimer > kFinishDelayMs)
            Notify(kNotifyNext);
    }
    CNewCharaChild::Update(elapsedMs);
}

void CNewCharaEndChild::OnCommand(UINT id, UINT code, UINT param)
{
    switch (id) {
    case kCancelButtonId:
    case kBackButtonId:
        if (code == 0 && GetParent() != NULL)
            Notify(id == kCancelButtonId ? kNotifyCancel : kNotifyBack);
        return;
    case kNextButtonId:
        if (code == 0)
            CreateCharacter();
        return;
    default:
        CNewCharaChild::OnCommand(id, code, param);
    }
}

void CNewCharaEndChild::CreateCharacter()
{
    if (m_pRecord != NULL)
        GetCharaSelectHost()->SetCharacterName(m_pRecord->GetName());
    Notify(kNotifyMotion, kCreateMotion);
    ShowWindow(1);
    m_nCreateTimer = 0;
}
