#include "platform/pch.h"

#include "login/dialogs/WorldSelectDialog.h"

#include <algorithm>
#include <climits>

#include "data/LoginSettings.h"
#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "platform/seams/GameClock.h"
#include "ui/DrawPrimitive.h"
#include "ui/DxButton.h"
#include "ui/ImageFont.h"
#include "ui/TextRenderer.h"
#include "ui/TitleWindow.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CListGmsvWorld, CListBaseChild)
IMPLEMENT_DYNAMIC(CWorldSelectDialog, CStartupWindow)

namespace {

// One permission for every row of the list.
BOOL g_bLockedWorldAllowed = FALSE;

const CSelectListItem::SPrimDef kRowLayout[4] = {{0, 0, 0}, {0, 6, 0}, {52, 26, 0}, {240, 21, 1}};
const UINT kRowLayer = 10;
const DWORD kWhite = 0xFFFFFFFF;
const UINT kClosedText = 136;
const UINT kRealUsersText = 85;
struct SCrowding
{
    int below;
    UINT messageId;
    DWORD color;
};
const SCrowding kCrowding[] = {{2500, 86, 0xFF80AAFF}, {4000, 87, 0xFFFFC080}, {INT_MAX, 88, 0xFFFF8080}};

const RECT kListRect = {16, 40, 292, 400};
const DWORD kListStyle = 0x10060;
const int kButtonInset = 16;
const int kButtonBottom = 40;
const int kBackPicture = 13;
const int kDecidePicture = 1;
const int kBackQuestion = 5015;
const WORD kCloseSound = 1537;
const int kHeadingX = 16, kHeadingY = 16, kHeadingHeight = 20, kHeadingStyle = 2;
const UINT kHeadingText = 137;
const int kHeadingOffset = 16;
const DWORD kHeadingColor = 0xFF000000;
const int kTitleImage = 28;
const UINT kTitleText = 5008;

// Rule bits of a world and the world rule flags they stand for.
const DWORD kRuleMap[][2] = {{0x4, 0x4}, {0x8, 0x8}, {0x10, 0x10}, {0x20, 0x40}, {0x40, 0x2}, {0x80, 0x20}, {0x100, 0x80}};
const DWORD kRuleMaskHigh = 0xFFFFFE00;

ILoginSceneHost* Host() { return GetLoginSceneHost(); }

BOOL WithoutPlayPeriod() { return CWorldSelectDialog::IsWithoutPlayPeriod(Host()->GetSelectedDateStatus()); }

}  // namespace

CListGmsvWorldItem::CListGmsvWorldItem(const SLoginWorld* world) : m_pWorld(world)
{
    SetPrims(kRowLayout, 4);
    SetItemId(world != NULL ? world->worldId : 0);
}

void CListGmsvWorldItem::GetCrowding(int count, DWORD rowColor, UINT* messageId, DWORD* color)
{
    if (count < 0) {
        *messageId = kClosedText;
        *color = rowColor;
        return;
    }
    for (const SCrowding& c : kCrowding) {
        if (count < c.below) {
            *messageId = c.messageId;
            *color = c.color;
            return;
        }
    }
}

void CListGmsvWorldItem::Render(const RECT* rowRect, CDrawPrimitiveLink* link)
{
    if (Place(rowRect, link))
        return;
    CMvDrawLink* draw = dynamic_cast<CMvDrawLink*>(link);
    if (draw == NULL || m_pWorld == NULL)
        return;
    ClearPrims();
    DWORD color = kWhite;
    int count = m_pWorld->users;
    if (m_pWorld->state != SLoginWorld::kStateOpen || (WithoutPlayPeriod() && !m_pWorld->available)) {
        count = -1;
        color = kGrey;
    }
    POINT pos;
    GetPrimPos(&pos, kPrimName);
    GetPrim(kPrimName).prim = draw->AddTextAt(m_pWorld->name, pos, kRowLayer, color, 0);

    UINT messageId = kClosedText;
    DWORD crowdingColor = color;
    GetCrowding(count, color, &messageId, &crowdingColor);
    CStringW text = GetMessageText(messageId);
    if (CWorldSelectDialog::IsLockedWorldAllowed() && count >= 0 && Host()->IsWorldRealUsersEnabled()) {
        CParamDigit users(count);
        text = GetMessageText(kRealUsersText, &users);
    }
    GetPrimPos(&pos, kPrimCrowding);
    CDrawPrimitive* crowding = draw->AddTextAt(text, pos, kRowLayer, crowdingColor, 0);
    GetPrim(kPrimCrowding).prim = crowding;
    // The crowding text ends at its anchor.
    Place(rowRect, link);
    m_state &= ~static_cast<DWORD>(kDisabled);
}

CListGmsvWorld::CListGmsvWorld() : CListBaseChild(kRowHeight) {}

void CListGmsvWorld::SetWorlds(const std::vector<SLoginWorld>& worlds)
{
    int scroll[3] = {0, 0, 0};
    GetScrollState(scroll);
    RemoveAllItems();
    m_worlds = worlds;
    for (const SLoginWorld& world : m_worlds) {
        RECT text = {0, 0, 0, 0};
        CalcTextRect(world.name, &text, -1, 0, 0);
        AddItem(new CListGmsvWorldItem(&world), std::max(static_cast<int>(kMinRowWidth), static_cast<int>(text.right)));
    }
    SetScrollState(scroll);
    UpdateLayout();
}

const SLoginWorld* CListGmsvWorld::GetWorld(int row) const
{
    const CListGmsvWorldItem* item = static_cast<const CListGmsvWorldItem*>(GetItem(row));
    return item != NULL ? item->GetWorld() : NULL;
}

CWorldSelectDialog::CWorldSelectDialog() : m_nResult(kNone), m_bLockedAllowed(FALSE), m_dwIdleStart(0) {}

BOOL CWorldSelectDialog::IsLockedWorldAllowed() { return g_bLockedWorldAllowed; }

BOOL CWorldSelectDialog::Show(BOOL lockedAllowed)
{
    m_bLockedAllowed = lockedAllowed;
    g_bLockedWorldAllowed = lockedAllowed;
    BuildWorldList();
    RECT rect = {0, 0, kWidth, kHeight};
    CMvBaseWindow::CenterRectIn(&rect, FALSE, CDxWindowManager::GetDesktopRoot());
    return CDxWindow::Create(&rect, kTopLevel, kStyle, kWindowId, CDxWindowManager::GetDesktopRoot());
}

void CWorldSelectDialog::BuildWorldList()
{
    std::vector<SLoginWorld> all;
    Host()->GetWorlds(all);
    BOOL onlyWithRules = FALSE;
    if (WithoutPlayPeriod()) {
        for (const SLoginWorld& world : all)
            onlyWithRules = onlyWithRules || (world.ruleFlags & SLoginWorld::kRuleHidesPlain) != 0;
    }
    m_worlds.clear();
    for (const SLoginWorld& world : all) {
        if (world.valid != 0 && (!onlyWithRules || world.available))
            m_worlds.push_back(world);
    }
    // Descending by the unsigned order key; worlds without a server key
    // (-1 - id) come in ascending id order.
    for (size_t i = 0; i < m_worlds.size(); ++i)
        for (size_t j = i + 1; j < m_worlds.size(); ++j)
            if (m_worlds[i].sortKey < m_worlds[j].sortKey)
                std::swap(m_worlds[i], m_worlds[j]);
}

BOOL CWorldSelectDialog::IsSelectable(const SLoginWorld* world) const
{
    if (world == NULL)
        return FALSE;
    if (WithoutPlayPeriod() && !world->available)
        return FALSE;
    return world->state == SLoginWorld::kStateOpen || (world->state == SLoginWorld::kStateLocked && m_bLockedAllowed);
}

void CWorldSelectDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    const RECT& r = GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    m_list.Create(&kListRect, kListStyle, kListId, this);
    m_list.ShowWindow(0);
    int right = w - kButtonInset;
    CDxButton* back = CreateButtonRightAligned(kBackPicture, kBackId, right, h - kButtonBottom);
    if (back != NULL)
        right -= back->GetWindowRect().right - back->GetWindowRect().left;
    CreateButtonRightAligned(kDecidePicture, kDecideId, right, h - kButtonBottom);
    m_list.SetWorlds(m_worlds);

    CLoginSettings& settings = GetLoginSettings();
    int row = 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (m_list.GetWorld(i)->worldId == static_cast<DWORD>(settings.m_lastWorld)) {
            row = i;
            break;
        }
    }
    const SLoginWorld* selected = NULL;
    if (m_list.GetItemCount() > 0) {
        m_list.SetCurSel(row);
        selected = m_list.GetWorld(row);
        settings.m_lastWorld = static_cast<int>(selected->worldId);
    }
    EnableDecide(selected);
    m_list.EnsureSelVisible();
    m_list.SetFocus();
    if (CMvDrawLink* link = GetClientLink())
        link->AddIndexLabel(kHeadingX, kHeadingY, w - 2 * kHeadingX, kHeadingHeight, kHeadingStyle, kHeadingText,
                            kHeadingOffset, 0, kHeadingColor, 0);
    ShowTitleWindow(kTitleImage, kTitleText, TRUE);
    RestartIdleTimer();
}

void CWorldSelectDialog::OnDestroy()
{
    CStartupWindow::OnDestroy();
    HideTitleWindow();
}

void CWorldSelectDialog::RestartIdleTimer()
{
    // 0 means stopped.
    m_dwIdleStart = GameTimeMs();
    if (m_dwIdleStart == 0)
        m_dwIdleStart = 1;
}

void CWorldSelectDialog::Update(DWORD elapsedMs)
{
    if (m_dwIdleStart != 0 && GameTimeMs() - m_dwIdleStart > static_cast<DWORD>(kIdleTimeoutMs)) {
        m_dwIdleStart = 0;
        m_nResult = kBack;
    }
    CStartupWindow::Update(elapsedMs);
}

void CWorldSelectDialog::EnableDecide(const SLoginWorld* world)
{
    if (CDxWindow* decide = FindChild(kDecideId))
        decide->EnableWindow(IsSelectable(world));
}

void CWorldSelectDialog::OnSelectionChanged()
{
    const SLoginWorld* world = m_list.GetWorld(m_list.GetCurSel());
    if (world == NULL)
        return;
    GetLoginSettings().m_lastWorld = static_cast<int>(world->worldId);
    EnableDecide(world);
}

void CWorldSelectDialog::Decide()
{
    const SLoginWorld* world = m_list.GetWorld(m_list.GetCurSel());
    if (!IsSelectable(world))
        return;
    GetLoginSettings().m_lastWorld = static_cast<int>(world->worldId);
    m_dwIdleStart = 0;
    Host()->SetCurrentWorldName(world->name);
    m_nResult = kDecided;
    if (!world->available)
        return;
    DWORD mapped = 0;
    for (const auto& rule : kRuleMap)
        if (world->ruleFlags & rule[0])
            mapped |= rule[1];
    const DWORD current = Host()->GetWorldRuleFlags();
    Host()->SetWorldRuleFlags(current | ((Host()->GetAllowedRuleMask() | kRuleMaskHigh) & (current | mapped)));
}

void CWorldSelectDialog::OnCommand(UINT id, UINT code, UINT param)
{
    if (IsConfirmBoxId(id)) {
        if (OnConfirmBoxClosed(&m_confirm, code)) {
            m_dwIdleStart = 0;
            m_nResult = kBack;
        }
        return;
    }
    if (id == kDecideId && code == 0) {
        RestartIdleTimer();
        Decide();
    } else if ((id == kBackId || id == kCloseId) && code == 0) {
        ShowConfirmBox(&m_confirm, kBackQuestion);
    } else if (id == kListId) {
        if (code == CListBaseChild::kDoubleClick || code == CListBaseChild::kEnter) {
            Decide();
        } else if (code == CListBaseChild::kSelChange) {
            OnSelectionChanged();
            RestartIdleTimer();
        }
    } else {
        CStartupWindow::OnCommand(id, code, param);
    }
}

BOOL CWorldSelectDialog::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound);
    ShowConfirmBox(&m_confirm, kBackQuestion);
    return TRUE;
}
