// The Add family of the game windows' draw link.
#include "ui/DrawPrimitive.h"

#include <algorithm>

#include "data/MessageText.h"
#include "ui/FigurePoly.h"
#include "ui/GaugeBar.h"
#include "ui/ImageFont.h"
#include "ui/LineSprites.h"
#include "ui/StillCache.h"
#include "ui/StillKey.h"
#include "ui/StillSprite.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"

namespace
{
// The still cache of key-addressed images and the default picture.
const int kKeyedStillCache = 9;
const int kSimpleStillCache = 2;
const int kSimpleStillSet = 99;
const int kSimpleStillImage = 201;
const DWORD kIndexBackColor = 0xFFFFFFFF;
const DWORD kIndexLabelsCaptionColor = 0xFF000000;

CStillCache* StillCacheAt(int cache)
{
    if (cache < 0 || cache >= CStillCache::kSetCount)
        return NULL;
    CStillCache** sets = GetStillSets();
    return sets ? sets[cache] : NULL;
}

// The caption's width, 0 for an empty text.
int CaptionWidth(LPCWSTR caption)
{
    if (caption == NULL || *caption == 0)
        return 0;
    RECT m = {0, 0, 0, 0};
    CalcTextRect(caption, &m, -1, 0, 0);
    return m.right - m.left;
}
}

// ---------------------------------------------------------------------------
// Figures

CFrameSprite* CMvDrawLink::AddFrameSprite(int imageId, int x, int y, UINT layer, DWORD argb, DWORD frame)
{
    CFrameSprite* p = Insert(new CFrameSprite, layer);
    p->SetImage(imageId, x, y, argb, frame);
    return p;
}

CBarQuantity* CMvDrawLink::AddBarQuantity(int baseImage, int quantity, int x, int y, UINT layer, DWORD argb)
{
    CBarQuantity* p = Insert(new CBarQuantity, layer);
    p->SetQuantity(x, y, baseImage, quantity, argb);
    return p;
}

CGold8Poly* CMvDrawLink::AddGoldNumberXY(int value, int x, int y, UINT layer, DWORD argb)
{
    CGold8Poly* p = Insert(new CGold8Poly, layer);
    p->SetValueBottomRight(value, x, y, argb);
    return p;
}

CGold8Poly* CMvDrawLink::AddGoldNumber(int value, POINT pos, UINT layer, DWORD argb)
{
    return AddGoldNumberXY(value, pos.x, pos.y, layer, argb);
}

CGold8Poly* CMvDrawLink::AddGoldNumberBox(int value, int x, int y, UINT layer, DWORD argb, DWORD outline)
{
    CGold8Poly* p = Insert(new CGold8Poly, layer);
    p->SetValueOutline(value, x, y, argb, outline);
    return p;
}

CGold8Poly* CMvDrawLink::AddGoldThousands(int value, int x, int y, UINT layer, DWORD argb)
{
    CGold8Poly* p = Insert(new CGold8Poly, layer);
    p->SetThousandsBottomRight(value, x, y, argb);
    return p;
}

CGold8Poly* CMvDrawLink::AddGoldThousandsAt(int value, POINT pos, UINT layer, DWORD argb)
{
    return AddGoldThousands(value, pos.x, pos.y, layer, argb);
}

CGold8Poly* CMvDrawLink::AddGoldMillions(int value, int x, int y, UINT layer, DWORD argb)
{
    CGold8Poly* p = Insert(new CGold8Poly, layer);
    p->SetMillionsBottomRight(value, x, y, argb);
    return p;
}

CGold8Poly* CMvDrawLink::AddGoldMillionsAt(int value, POINT pos, UINT layer, DWORD argb)
{
    return AddGoldMillions(value, pos.x, pos.y, layer, argb);
}

CNumPoly8* CMvDrawLink::AddNumberLeft(UINT value, int x, int y, UINT layer, DWORD argb)
{
    CNumPoly8* p = Insert(new CNumPoly8, layer);
    p->SetValue(value, x, y, argb);
    return p;
}

CNumPoly8* CMvDrawLink::AddNumberLeftAt(UINT value, POINT pos, UINT layer, DWORD argb)
{
    return AddNumberLeft(value, pos.x, pos.y, layer, argb);
}

CNumPoly8* CMvDrawLink::AddNumber(UINT value, int x, int y, UINT layer, DWORD argb)
{
    CNumPoly8* p = Insert(new CNumPoly8, layer);
    p->SetValueBottomRight(value, x, y, argb);
    return p;
}

CNumPoly8* CMvDrawLink::AddNumberAt(UINT value, POINT pos, UINT layer, DWORD argb)
{
    return AddNumber(value, pos.x, pos.y, layer, argb);
}

CNumPoly6* CMvDrawLink::AddSmallNumberLeft(UINT value, int x, int y, UINT layer, DWORD argb)
{
    CNumPoly6* p = Insert(new CNumPoly6, layer);
    p->SetValue(value, x, y, argb);
    return p;
}

CNumPoly6* CMvDrawLink::AddSmallNumber(UINT value, int x, int y, UINT layer, DWORD argb)
{
    CNumPoly6* p = Insert(new CNumPoly6, layer);
    p->SetValueBottomRight(value, x, y, argb);
    return p;
}

CGold6Poly* CMvDrawLink::AddSmallGoldNumber(int value, int x, int y, UINT layer, DWORD argb)
{
    CGold6Poly* p = Insert(new CGold6Poly, layer);
    p->SetValueBottomRight(value, x, y, argb);
    return p;
}

CPrice* CMvDrawLink::AddPriceAt(UINT value, POINT pos, UINT layer, DWORD argb)
{
    CPrice* p = Insert(new CPrice, layer);
    p->SetPriceBottomRight(value, pos.x, pos.y, argb);
    return p;
}

// ---------------------------------------------------------------------------
// Gauges

CMvBar* CMvDrawLink::AddBar(const CBarInfo* values, UINT layer)
{
    CMvBar* p = Insert(new CMvBar, layer);
    p->SetValues(values);
    return p;
}

CMvSailorBar* CMvDrawLink::AddSailorBar(const SSailorBarValues* values, UINT layer)
{
    CMvSailorBar* p = Insert(new CMvSailorBar, layer);
    p->SetValues(values);
    return p;
}

CMvSailorBarEx* CMvDrawLink::AddSailorBarEx(const SSailorBarValues* values, UINT layer)
{
    CMvSailorBarEx* p = Insert(new CMvSailorBarEx, layer);
    p->SetValues(values);
    return p;
}

CMvLassitudeBar* CMvDrawLink::AddLassitudeBar(const SLassitudeBarValues* values, UINT layer)
{
    CMvLassitudeBar* p = Insert(new CMvLassitudeBar, layer);
    p->SetValues(values);
    return p;
}

CMvActBar* CMvDrawLink::AddActBar(const SActBarValues* values, UINT layer)
{
    CMvActBar* p = Insert(new CMvActBar, layer);
    p->SetValues(values);
    return p;
}

CMvCargoBar* CMvDrawLink::AddCargoBar(const SCargoBarValues* values, UINT layer)
{
    CMvCargoBar* p = Insert(new CMvCargoBar, layer);
    p->SetValues(values);
    return p;
}

CMvRateBar* CMvDrawLink::AddRateBar(const SRateBarValues* values, UINT layer)
{
    CMvRateBar* p = Insert(new CMvRateBar, layer);
    p->SetValues(values);
    return p;
}

CMvPointBar* CMvDrawLink::AddPointBar(const SPointBarValues* values, UINT layer)
{
    CMvPointBar* p = Insert(new CMvPointBar, layer);
    p->SetValues(values);
    return p;
}

// ---------------------------------------------------------------------------
// Still images

CStillSprite* CMvDrawLink::AddStillSprite(int cache, int set, int image, int x, int y, UINT layer, DWORD argb,
                                          float angle, int cx, int cy)
{
    CStillSprite* p = Insert(new CStillSprite, layer);
    p->SetStill(StillCacheAt(cache), static_cast<UINT>(set), static_cast<UINT>(image), x, y, argb, angle, cx, cy);
    return p;
}

CStillSprite* CMvDrawLink::AddStillSpritePt(int cache, int set, int image, const POINT* pos, UINT layer, DWORD argb,
                                            float angle, int cx, int cy)
{
    return AddStillSprite(cache, set, image, pos->x, pos->y, layer, argb, angle, cx, cy);
}

CStillSprite* CMvDrawLink::AddStillSpriteEx(int cache, int set, int image, const RECT* rect, UINT layer, DWORD argb,
                                            float angle, int cx, int cy)
{
    CStillSprite* p = Insert(new CStillSprite, layer);
    const DWORD colors[4] = {argb, argb, argb, argb};
    p->SetStillRectColors(StillCacheAt(cache), static_cast<UINT>(set), static_cast<UINT>(image), rect, colors, angle,
                          cx, cy);
    return p;
}

CStillSprite* CMvDrawLink::AddStillSpriteAt(const SStillKey* still, int x, int y, UINT layer, DWORD argb,
                                            float angle, int cx, int cy)
{
    return AddStillSprite(still->set, static_cast<int>(still->group), static_cast<int>(still->number), x, y, layer,
                          argb, angle, cx, cy);
}

CStillSprite* CMvDrawLink::AddStillSpritePtAt(const SStillKey* still, const POINT* pos, UINT layer, DWORD argb,
                                              float angle, int cx, int cy)
{
    return AddStillSpritePt(still->set, static_cast<int>(still->group), static_cast<int>(still->number), pos, layer,
                            argb, angle, cx, cy);
}

CStillSprite* CMvDrawLink::AddStillSpriteExAt(const SStillKey* still, const RECT* rect, UINT layer, DWORD argb,
                                              float angle, int cx, int cy)
{
    return AddStillSpriteEx(still->set, static_cast<int>(still->group), static_cast<int>(still->number), rect, layer,
                            argb, angle, cx, cy);
}

CStillSprite* CMvDrawLink::AddStillSpriteSimple(int x, int y, UINT layer, DWORD argb)
{
    return AddStillSprite(kSimpleStillCache, kSimpleStillSet, kSimpleStillImage, x, y, layer, argb, 0.0f, 0, 0);
}

CStillSprite* CMvDrawLink::AddStillSpriteSimpleAt(POINT pos, UINT layer, DWORD argb)
{
    return AddStillSpriteSimple(pos.x, pos.y, layer, argb);
}

CStillSprite* CMvDrawLink::AddStillSpriteKeyed(const BYTE* key, UINT keyLength, int image, int x, int y, UINT layer,
                                               DWORD argb)
{
    CStillSprite* p = Insert(new CStillSprite, layer);
    const DWORD colors[4] = {argb, argb, argb, argb};
    p->SetStillFromBlob(key, keyLength, StillCacheAt(kKeyedStillCache), static_cast<UINT>(image), x, y, colors, 0.0f,
                        0, 0);
    return p;
}

// ---------------------------------------------------------------------------
// Lines, plates and brushes

CWindowVerticalLine* CMvDrawLink::AddVerticalLine(int x, int y, int width, int height, UINT layer, DWORD argb)
{
    CWindowVerticalLine* p = Insert(new CWindowVerticalLine, layer);
    p->SetRectXYWHColor(x, y, width, height, argb);
    return p;
}

CWindowHorizntalLine* CMvDrawLink::AddHorizontalLine(int x, int y, int width, int height, UINT layer, DWORD argb)
{
    CWindowHorizntalLine* p = Insert(new CWindowHorizntalLine, layer);
    p->SetRectXYWHColor(x, y, width, height, argb);
    return p;
}

CWindowBlueLine* CMvDrawLink::AddBlueLine(int x, int y, int width, int height, UINT layer, DWORD argb)
{
    CWindowBlueLine* p = Insert(new CWindowBlueLine, layer);
    p->SetRectXYWHColor(x, y, width, height, argb);
    return p;
}

CWindowBlueLine* CMvDrawLink::AddBlueLineRect(const RECT* rect, UINT layer, DWORD argb)
{
    CWindowBlueLine* p = Insert(new CWindowBlueLine, layer);
    p->SetRectColor(rect, argb);
    return p;
}

CMvLineSprite* CMvDrawLink::AddLineSprite(int x1, int y1, int x2, int y2, int thickness, UINT layer, DWORD argb)
{
    CMvLineSprite* p = Insert(new CMvLineSprite, layer);
    const POINT from = {x1, y1}, to = {x2, y2};
    p->SetLine(&from, &to, thickness, argb);
    return p;
}

CEventSentenceBack* CMvDrawLink::AddEventSentenceBackRect(const RECT* rect, UINT layer, DWORD argb)
{
    CEventSentenceBack* p = Insert(new CEventSentenceBack, layer);
    p->SetRectColor(rect, argb);
    return p;
}

CWindowBrush* CMvDrawLink::AddWindowBrush(int style, int x, int y, int width, int height, UINT layer, DWORD argb,
                                          WORD)
{
    CWindowBrush* p = Insert(new CWindowBrush, layer);
    p->SetStyle(style, x, y, width, height, argb);
    return p;
}

CWindowBrush* CMvDrawLink::AddWindowBrushRect(int style, const RECT* rect, UINT layer, DWORD argb, WORD)
{
    CWindowBrush* p = Insert(new CWindowBrush, layer);
    p->SetStyle(style, rect, argb);
    return p;
}

CSideMenuWindowBrush* CMvDrawLink::AddSideMenuBrush(int style, int x, int y, int width, int height, UINT layer,
                                                    DWORD argb, WORD)
{
    CSideMenuWindowBrush* p = Insert(new CSideMenuWindowBrush, layer);
    p->SetStyle(style, x, y, width, height, argb);
    return p;
}

CIndexBack* CMvDrawLink::AddIndexBack(int x, int y, int width, int height, UINT layer, DWORD argb)
{
    CIndexBack* p = Insert(new CIndexBack, layer);
    p->SetRectXYWHColor(x, y, width, height, argb);
    return p;
}

CIndexBack* CMvDrawLink::AddIndexBackRect(const RECT* rect, UINT layer, DWORD argb)
{
    CIndexBack* p = Insert(new CIndexBack, layer);
    p->SetRectColor(rect, argb);
    return p;
}

CIndexBack* CMvDrawLink::AddIndexLabel(int x, int y, int width, int height, UINT layer, UINT messageId, int padding,
                                       DWORD id, DWORD argb, WORD unused)
{
    const RECT r = {x, y, x + width, y + height};
    return AddIndexLabelRect(&r, layer, messageId, padding, id, argb, unused);
}

int CMvDrawLink::MeasureIndexLabels(const SIndexLabelItem* items, int count, int minWidth, int padding)
{
    int width = minWidth;
    for (int i = 0; items != NULL && i < count; ++i)
        width = std::max(width, CaptionWidth(GetMessageText(static_cast<UINT>(items[i].messageId))) + 2 * padding);
    return width;
}

int CMvDrawLink::AddIndexLabels(const SIndexLabelItem* items, int count, int minWidth, UINT layer, int padding,
                                WORD unused)
{
    const int width = MeasureIndexLabels(items, count, minWidth, padding);
    for (int i = 0; items != NULL && i < count; ++i)
    {
        const RECT r = {items[i].x, items[i].y, items[i].x + width, items[i].y + kIndexLabelHeight};
        AddIndexLabelRect(&r, layer, static_cast<UINT>(items[i].messageId), padding,
                          static_cast<DWORD>(items[i].primitiveId), kIndexLabelsCaptionColor, unused);
    }
    return width;
}

CIndexBack* CMvDrawLink::AddIndexLabelRect(const RECT* rect, UINT layer, UINT messageId, int padding, DWORD id,
                                           DWORD argb, WORD)
{
    LPCWSTR caption = GetMessageText(messageId);
    const BOOL hasCaption = caption != NULL && *caption != 0;
    RECT m = {0, 0, 0, 0};
    RECT r = *rect;
    if (hasCaption)
    {
        CalcTextRect(caption, &m, -1, 0, 0);
        r.left -= padding;
        r.right += padding;
        if (r.right - r.left < m.right - m.left)
            r.right = r.left + (m.right - m.left);
    }
    // The plate covers the rectangle as passed; the caption is centred on
    // the padded one, so a caption wider than the plate starts left of it.
    CIndexBack* plate = AddIndexBackRect(rect, layer, kIndexBackColor);
    plate->SetId(id);
    if (hasCaption)
    {
        const int x = r.left + ((r.right - r.left) - (m.right - m.left)) / 2;
        const int y = rect->top + ((rect->bottom - rect->top) - (m.bottom - m.top)) / 2;
        CImageFont* text = Insert(new CImageFont, layer);
        text->SetText(caption, x, y, argb, -1);
        text->SetId(id);
    }
    return plate;
}

CStillSprite* CMvDrawLink::AddStillSpriteRow(int cache, int set, int firstImage, int count, LPCWSTR caption, int x,
                                             int y, UINT layer, DWORD id, DWORD argb, DWORD captionArgb, int captionDx,
                                             int captionDy)
{
    CStillCache* still = StillCacheAt(cache);
    if (still == NULL)
        return NULL;
    CStillSprite* first = NULL;
    int total = 0;
    for (int i = 0; i < count; ++i)
    {
        const UINT image = static_cast<UINT>(firstImage + i);
        CStillSprite* p = Insert(new CStillSprite, layer);
        p->SetStill(still, static_cast<UINT>(set), image, x + total, y, argb, 0.0f, 0, 0);
        p->SetId(id);
        SIZE size = {0, 0};
        still->GetImageSize(&size, static_cast<UINT>(set), image);
        total += size.cx;
        if (first == NULL)
            first = p;
    }
    if (caption != NULL && *caption != 0)
    {
        CImageFont* text = Insert(new CImageFont, layer);
        text->SetText(caption, x + (total - CaptionWidth(caption)) / 2 + captionDx, y + captionDy, captionArgb, -1);
        text->SetId(id);
    }
    return first;
}

// ---------------------------------------------------------------------------
// Text

CImageFont* CMvDrawLink::AddTextAnchored(LPCWSTR text, int x, int y, UINT layer, DWORD argb, int effect,
                                         DWORD effectArgb, int lineSpacing, BOOL bottomRight)
{
    if (bottomRight)
    {
        // Measured without a width limit and without a line gap.
        RECT m = {0, 0, 0, 0};
        CalcTextRect(text, &m, -1, 0, 0);
        x -= m.right - m.left;
        y -= m.bottom - m.top;
    }
    CImageFont* p = Insert(new CImageFont, layer);
    if (effect == kEffectShadow)
        p->SetTextShadow(text, x, y, argb, effectArgb, lineSpacing);
    else if (effect == kEffectOutline)
        p->SetTextOutline(text, x, y, argb, effectArgb, lineSpacing);
    else
        p->SetText(text, x, y, argb, lineSpacing);
    return p;
}

CImageFont* CMvDrawLink::AddText(LPCWSTR text, int x, int y, UINT layer, DWORD argb, int lineSpacing)
{
    return AddTextAnchored(text, x, y, layer, argb, kEffectNone, 0, lineSpacing, FALSE);
}

CImageFont* CMvDrawLink::AddTextAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, int lineSpacing)
{
    return AddText(text, pos.x, pos.y, layer, argb, lineSpacing);
}

CImageFont* CMvDrawLink::AddTextShadow(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD shadow,
                                       int lineSpacing)
{
    return AddTextAnchored(text, x, y, layer, argb, kEffectShadow, shadow, lineSpacing, FALSE);
}

CImageFont* CMvDrawLink::AddTextShadowAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, DWORD shadow,
                                         int lineSpacing)
{
    return AddTextShadow(text, pos.x, pos.y, layer, argb, shadow, lineSpacing);
}

CImageFont* CMvDrawLink::AddTextOutlined(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD outline,
                                         int lineSpacing)
{
    return AddTextAnchored(text, x, y, layer, argb, kEffectOutline, outline, lineSpacing, FALSE);
}

CImageFont* CMvDrawLink::AddTextOutlinedAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, DWORD outline,
                                           int lineSpacing)
{
    return AddTextOutlined(text, pos.x, pos.y, layer, argb, outline, lineSpacing);
}

CImageFont* CMvDrawLink::AddTextBottomRight(LPCWSTR text, int x, int y, UINT layer, DWORD argb, int lineSpacing)
{
    return AddTextAnchored(text, x, y, layer, argb, kEffectNone, 0, lineSpacing, TRUE);
}

CImageFont* CMvDrawLink::AddTextBottomRightAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, int lineSpacing)
{
    return AddTextBottomRight(text, pos.x, pos.y, layer, argb, lineSpacing);
}

CImageFont* CMvDrawLink::AddTextShadowBottomRight(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD shadow,
                                                  int lineSpacing)
{
    return AddTextAnchored(text, x, y, layer, argb, kEffectShadow, shadow, lineSpacing, TRUE);
}

CImageFont* CMvDrawLink::AddTextOutlinedBottomRight(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD outline,
                                                    int lineSpacing)
{
    return AddTextAnchored(text, x, y, layer, argb, kEffectOutline, outline, lineSpacing, TRUE);
}

CImageFont* CMvDrawLink::AddTextSizedAt(LPCWSTR text, POINT pos, UINT layer, const SIZE* glyphSize, DWORD argb,
                                        int lineSpacing)
{
    CImageFont* p = Insert(new CImageFont, layer);
    p->SetTextSized(text, pos.x, pos.y, glyphSize, argb, lineSpacing);
    return p;
}

CImageFont* CMvDrawLink::AddTextWrapped(LPCWSTR text, int x, int y, UINT layer, const SIZE* box, DWORD argb,
                                        int lineSpacing)
{
    CImageFont* p = Insert(new CImageFont, layer);
    p->SetTextWrapped(text, x, y, box, argb, lineSpacing);
    return p;
}

CImageFont* CMvDrawLink::AddMessageText(UINT messageId, int x, int y, UINT layer, DWORD argb, int lineSpacing)
{
    return AddText(GetMessageText(messageId), x, y, layer, argb, lineSpacing);
}
