#include "platform/pch.h"

#include "ui/ButtonSubclasses.h"

#include "ui/DrawPrimitive.h"
#include "ui/GraphicManager.h"
#include "ui/QuickSlot.h"
#include "ui/StillCache.h"
#include "ui/WindowBrush.h"

namespace
{
const int kButtonStillSet = 5;
const int kFocusFrameMargin = 2;
const int kPressOffset = 2;
const int kLampGrow = 4;

CStillCache* StillSetOf(int set)
{
    CStillCache** sets = GetStillSets();
    return set >= 0 && set < CStillCache::kSetCount && sets != NULL ? sets[set] : NULL;
}

SIZE StillSizeOf(const SStillKey& key)
{
    SIZE size = {0, 0};
    if (const CStillCache* cache = StillSetOf(key.set))
        cache->GetImageSize(&size, key.group, key.number);
    return size;
}

SIZE ImageSizeOf(int image)
{
    SIZE size = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&size, static_cast<DWORD>(image));
    return size;
}
}  // namespace

// ---------------------------------------------------------------------------
// Whole images

CTextureButton::CTextureButton() { m_images.FillNone(); }

BOOL CTextureButton::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, const SButtonImages* images)
{
    m_images = *images;
    return CDxButton::Create(rect, style, id, parent);
}

void CTextureButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CTextureButtonBrush* brush = new CTextureButtonBrush;
    AddOwnPrimitive(brush, 0);
    RECT face = {0, 0, ClientWidth(), ClientHeight()};
    brush->Setup(&face, &m_images);
    m_pBrush = brush;
}

void CTextureLampButton::CreateBrush()
{
    CTextureButton::CreateBrush();
    if (m_pLink == NULL || m_pFocusFrame != NULL)
        return;
    CSelectWordFrameBrush* frame = new CSelectWordFrameBrush;
    AddOwnPrimitive(frame, 1);
    RECT r = {-kFocusFrameMargin, -kFocusFrameMargin, ClientWidth() + kFocusFrameMargin,
              ClientHeight() + kFocusFrameMargin};
    frame->SetRectColor(&r, kFrameColor);
    frame->SetVisible(FALSE);
    m_pFocusFrame = frame;
}

void CTextureLampButton::ReleasePrimitives()
{
    CTextureButton::ReleasePrimitives();
    m_pFocusFrame = NULL;
}

void CTextureLampButton::OnKillFocus()
{
    if (m_pFocusFrame != NULL)
    {
        m_pFocusFrame->SetHighlight(FALSE);
        m_pFocusFrame->SetVisible(FALSE);
    }
    HideFocusCursor();
}

void CTextureLampButton::OnSetFocus()
{
    if (m_pFocusFrame != NULL)
    {
        m_pFocusFrame->SetHighlight(TRUE);
        m_pFocusFrame->SetVisible(TRUE);
    }
    ShowFocusCursor();
}

// ---------------------------------------------------------------------------
// Still-set images

CTextureCacheButton::CTextureCacheButton() : m_pCache(NULL) { m_images.Zero(); }

BOOL CTextureCacheButton::CreateWithCache(const RECT* rect, DWORD style, UINT id, CDxWindow* parent,
                                          CStillCache* cache, const SButtonStillImages* images)
{
    m_pCache = cache;
    m_images = *images;
    return CDxButton::Create(rect, style, id, parent);
}

BOOL CTextureCacheButton::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent,
                                 const SButtonImages* images)
{
    SButtonStillImages stills;
    for (int face = 0; face < SButtonStillImages::kFaceCount; ++face)
    {
        stills.numbers[face] = images->ids[face];
        stills.groups[face] = 0;
    }
    return CreateWithCache(rect, style, id, parent, StillSetOf(kButtonStillSet), &stills);
}

void CTextureCacheButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CTextureCacheButtonBrush* brush = NewBrush();
    AddOwnPrimitive(brush, 0);
    RECT face = {0, 0, ClientWidth(), ClientHeight()};
    brush->Setup(&face, m_pCache, &m_images);
    m_pBrush = brush;
}

// ---------------------------------------------------------------------------
// A still on its shadow

CStillShadowButton::CStillShadowButton() : m_shadowImage(-1)
{
    m_still.set = -1;
    m_still.group = m_still.number = 0;
}

BOOL CStillShadowButton::Create(const POINT* pos, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still,
                                int shadowImageId)
{
    m_still = *still;
    m_shadowImage = shadowImageId;
    const SIZE size = StillSizeOf(m_still);
    RECT r = {pos->x, pos->y, pos->x + size.cx + kPressOffset, pos->y + size.cy + kPressOffset};
    return CDxButton::Create(&r, style, id, parent);
}

BOOL CStillShadowButton::CreateAt(int x, int y, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still,
                                  int shadowImageId)
{
    POINT pos = {x, y};
    return Create(&pos, style, id, parent, still, shadowImageId);
}

void CStillShadowButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CStillShadowButtonBrush* brush = new CStillShadowButtonBrush;
    AddOwnPrimitive(brush, 0);
    brush->Setup(0, 0, &m_still, m_shadowImage);
    m_pBrush = brush;
}

// ---------------------------------------------------------------------------
// Lamp buttons

BOOL CLampButton::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    return CDxButton::Create(rect, style, id, parent);
}

void CLampButton::AddFace(CMvButtonBrush* brush)
{
    AddOwnPrimitive(brush, kFaceLayer);
    m_pBrush = brush;
}

void CLampButton::CreateLamp()
{
    if (m_pBrush == NULL || m_pLamp != NULL || m_pLink == NULL)
        return;
    CWindowFrameBrush* lamp = new CWindowFrameBrush;
    AddOwnPrimitive(lamp, kLampLayer);
    const RECT face = m_pBrush->GetContentRect();
    lamp->SetStyle(kLampStyle, &face, kLampColor);
    lamp->SetVisible(FALSE);
    lamp->SetAutoSize(FALSE);
    m_pLamp = lamp;
}

void CLampButton::LampOn()
{
    if (m_pBrush == NULL || m_pLamp == NULL)
        return;
    const RECT& f = m_pBrush->GetContentRect();
    RECT r = {f.left, f.top, f.right - kPressOffset, f.bottom - kPressOffset};
    InflateRect(&r, kLampGrow, kLampGrow);
    OffsetRect(&r, kPressOffset, kPressOffset);
    m_pLamp->SetVisible(TRUE);
    m_pLamp->SetRect(&r);
}

void CLampButton::LampOff()
{
    if (m_pBrush != NULL && m_pLamp != NULL)
        m_pLamp->SetVisible(FALSE);
}

void CLampButton::OnPushMove()
{
    CMvButton::OnPushMove();
    LampOn();
}

void CLampButton::OnRelease()
{
    CMvButton::OnRelease();
    LampOff();
}

void CLampButton::OnCheck()
{
    CMvButton::OnCheck();
    LampOn();
}

void CLampButton::OnUncheck()
{
    CMvButton::OnUncheck();
    LampOff();
}

void CLampButton::ReleasePrimitives()
{
    CMvButton::ReleasePrimitives();
    m_pLamp = NULL;
}

CStillShadowLampButton::CStillShadowLampButton() : m_shadowImage(-1)
{
    m_still.set = -1;
    m_still.group = m_still.number = 0;
}

BOOL CStillShadowLampButton::CreateSized(const POINT* pos, SIZE face, DWORD style, UINT id, CDxWindow* parent)
{
    RECT r = {pos->x, pos->y, pos->x + face.cx + kMargin, pos->y + face.cy + kMargin};
    return CDxButton::Create(&r, style, id, parent);
}

BOOL CStillShadowLampButton::Create(const POINT* pos, DWORD style, UINT id, CDxWindow* parent,
                                    const SStillKey* still, int shadowImageId)
{
    m_still = *still;
    m_shadowImage = shadowImageId;
    return CreateSized(pos, StillSizeOf(m_still), style, id, parent);
}

BOOL CStillShadowLampButton::CreateAt(int x, int y, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still,
                                      int shadowImageId)
{
    POINT pos = {x, y};
    return Create(&pos, style, id, parent, still, shadowImageId);
}

void CStillShadowLampButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CStillShadowButtonBrush* brush = new CStillShadowButtonBrush;
    AddFace(brush);
    brush->Setup(kFaceOrigin, kFaceOrigin, &m_still, m_shadowImage);
    CreateLamp();
}

BOOL CSkillShadowLampButton::Create(const POINT* pos, DWORD style, UINT id, CDxWindow* parent,
                                    const SStillKey* icon, int shadowImageId)
{
    m_still = *icon;
    m_shadowImage = shadowImageId;
    return CreateSized(pos, StillSizeOf(m_still), style, id, parent);
}

void CSkillShadowLampButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CSkillShadowButtonBrush* brush = new CSkillShadowButtonBrush;
    AddFace(brush);
    brush->Setup(kFaceOrigin, kFaceOrigin, &m_still, m_shadowImage);
    CreateLamp();
}

CDiscoverCardButton::CDiscoverCardButton() : m_cardId(0), m_number(-1), m_digitColor(0xFFFFFFFF) {}

BOOL CDiscoverCardButton::Create(int x, int y, DWORD style, UINT id, int cardId, int number, CDxWindow* parent,
                                 DWORD digitColor)
{
    m_cardId = cardId;
    m_number = number;
    m_digitColor = digitColor;
    const SIZE back = ImageSizeOf(CDiscoverCardButtonBrush::kCardBackImage);
    RECT r = {x, y, x + back.cx + CStillShadowLampButton::kMargin, y + back.cy + CStillShadowLampButton::kMargin};
    return CDxButton::Create(&r, style, id, parent);
}

void CDiscoverCardButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CDiscoverCardButtonBrush* brush = new CDiscoverCardButtonBrush;
    AddFace(brush);
    brush->Setup(CStillShadowLampButton::kFaceOrigin, CStillShadowLampButton::kFaceOrigin, m_cardId, m_number,
                 m_digitColor);
    CreateLamp();
}

BOOL CWindowLampButton::Create(const POINT* pos, const SIZE* size, DWORD style, UINT id, CDxWindow* parent,
                               int frameStyle)
{
    m_frameStyle = frameStyle;
    RECT r = {pos->x, pos->y, pos->x + size->cx + kMargin, pos->y + size->cy + kMargin};
    return CDxButton::Create(&r, style, id, parent);
}

void CWindowLampButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CButtonWindowBrush* brush = new CButtonWindowBrush;
    AddFace(brush);
    brush->Setup(ClientWidth() - kMargin, ClientHeight() - kMargin, m_frameStyle);
    CreateLamp();
}

BOOL CQuickSlotStillButton::Create(int frameIndex, int x, int y, DWORD style, UINT id, CDxWindow* parent,
                                   const SStillKey* still, int shadowImageId)
{
    m_frameIndex = frameIndex;
    return CStillShadowLampButton::CreateAt(x, y, style, id, parent, still, shadowImageId);
}

void CQuickSlotStillButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CQuickSlotStillButtonBrush* brush = new CQuickSlotStillButtonBrush;
    AddFace(brush);
    brush->SetStill(m_frameIndex, kFaceOrigin, kFaceOrigin, &m_still, m_shadowImage);
    CreateLamp();
}

BOOL CQuickSlotSkillButton::Create(int frameIndex, int x, int y, DWORD style, UINT id, CDxWindow* parent,
                                   const SStillKey* icon, int shadowImageId)
{
    m_frameIndex = frameIndex;
    m_still = *icon;
    m_shadowImage = shadowImageId;
    // Sized from the skill plate the icon sits on.
    SStillKey plate;
    GetStillKey901(&plate);
    const POINT pos = {x, y};
    return CreateSized(&pos, StillSizeOf(plate), style, id, parent);
}

void CQuickSlotSkillButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CQuickSlotSkillButtonBrush* brush = new CQuickSlotSkillButtonBrush;
    AddFace(brush);
    brush->SetSkill(m_frameIndex, kFaceOrigin, kFaceOrigin, &m_still, m_shadowImage);
    CreateLamp();
}
