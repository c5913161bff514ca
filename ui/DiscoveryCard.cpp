#include "platform/pch.h"

#include "ui/DiscoveryCard.h"

#include "data/tables/DataTables.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/GraphicManager.h"
#include "ui/ImageFont.h"
#include "ui/LineBreaker.h"
#include "ui/StillSprite.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"
#include "ui/command/SharedWindowHelpers.h"
#include "world/GameCore.h"

namespace
{
const int kSmallPictureStillSet = 2;
const int kSmallPictureGroup = 11;
const int kLargePictureStillSet = 3;
const int kLargePictureGroup = 0;
const int kLargeFrameStyleBase = 12;
const int kPictureFrameStyle = 11;
const int kLargeCardWidth = 200;
const int kLargeCardHeight = 276;
const int kPictureFrameSize = 144;
const int kNamePlateWidth = 152;
const int kNamePlateHeight = 52;
const int kNameBoxWidth = 128;
const int kNameBoxHeight = 34;
const int kMinRarity = 1;
const int kMaxRarity = 5;

template <class T>
T* Tag(T* p, const SDiscoveryCard* card)
{
    p->SetId(card->id);
    p->SetUserValue(card->param);
    return p;
}

CDataDiscovery* FindDiscovery(int discoveryId)
{
    CGameCore* core = GetGameCore();
    return core != NULL ? core->GetTables().m_discoveryTable.Find(static_cast<UINT>(discoveryId)) : NULL;
}

void AddImage(CMvDrawLink* link, int image, int x, int y, UINT layer, DWORD argb, const SDiscoveryCard* card)
{
    if (image != -1)
        Tag(link->AddSprite(image, x, y, layer, argb), card);
}

void AddNumber(CMvDrawLink* link, const SDiscoveryCard* card, int x, int y, UINT layer, DWORD argb)
{
    if (card->number < 0)
        return;
    CStringW digits;
    digits.Format(L"%d", card->number);
    DrawDigitImages(link, &digits, x, y, layer, card->id, card->param, argb);
}

// A brush fixed to the card: it neither scrolls with the link nor takes its size.
void AddFixedBrush(CMvDrawLink* link, int style, int x, int y, int size, int height, UINT layer, DWORD argb,
                   const SDiscoveryCard* card)
{
    CWindowBrush* brush = Tag(link->AddWindowBrush(style, x, y, size, height, layer, argb, 0), card);
    brush->SetAutoSize(FALSE);
    brush->SetFollowOffset(FALSE);
}
}  // namespace

void InitDiscoveryCard(SDiscoveryCard* card)
{
    card->discoveryId = 0;
    card->number = -1;
    card->id = 0;
    card->param = 0;
}

DWORD GetDiscoveryRarityColor(int rarity)
{
    static const DWORD kColors[kMaxRarity] = {0xFFFFBEA0, 0xFFFFF096, 0xFFAAD2FF, 0xFFA0DCA0, 0xE1CC66FF};
    return (rarity >= kMinRarity && rarity <= kMaxRarity) ? kColors[rarity - 1] : 0xFFFFFFFF;
}

void DrawDigitImages(CMvDrawLink* link, const CStringW* text, int x, int y, UINT layer, DWORD id, DWORD param,
                     DWORD argb)
{
    const SDiscoveryCard tag = {0, -1, id, param};
    for (int i = 0; i < text->GetLength(); ++i) {
        const WCHAR ch = text->GetAt(i);
        if (ch >= L'0' && ch <= L'9')
            AddImage(link, kDiscoveryCardBackImage + ch, x + i * kDiscoveryDigitCellWidth, y, layer, argb, &tag);
    }
}

void DrawDiscoveryCard(CMvDrawLink* link, const SDiscoveryCard* card, int x, int y, UINT layer, DWORD argb,
                       DWORD digitArgb)
{
    if (card->discoveryId == 0) {
        AddImage(link, kDiscoveryCardBackImage, x, y, layer, argb, card);
        return;
    }
    CDataDiscovery* discovery = FindDiscovery(card->discoveryId);
    if (discovery == NULL)
        return;
    AddImage(link, GetRankImage(discovery->GetRarity()), x, y, layer, argb, card);
    AddImage(link, GetKindImage607(discovery->GetCategory()), x + 3, y + 3, layer, argb, card);
    Tag(link->AddStillSprite(kSmallPictureStillSet, kSmallPictureGroup, card->discoveryId, x + 4, y + 27, layer, argb,
                             0.0f, 0, 0),
        card);
    AddNumber(link, card, x + 29, y + 4, layer, digitArgb);
}

void DrawDiscoveryCardAt(CMvDrawLink* link, const SDiscoveryCard* card, const POINT* pos, UINT layer, DWORD argb,
                         DWORD digitArgb)
{
    DrawDiscoveryCard(link, card, pos->x, pos->y, layer, argb, digitArgb);
}

void DrawDiscoveryCardLarge(CMvDrawLink* link, const SDiscoveryCard* card, int x, int y, UINT layer, DWORD argb)
{
    CDataDiscovery* discovery = FindDiscovery(card->discoveryId);
    if (discovery == NULL)
        return;
    const int rarity = discovery->GetRarity();
    // Only ranks 1 to 5 have a frame style; another rank would name an
    // unrelated brush, so such a card goes without a frame as the small one does.
    if (rarity >= kMinRarity && rarity <= kMaxRarity)
        AddFixedBrush(link, rarity + kLargeFrameStyleBase, x, y, kLargeCardWidth, kLargeCardHeight, layer, argb, card);
    AddFixedBrush(link, kPictureFrameStyle, x + 28, y + 47, kPictureFrameSize, kPictureFrameSize, layer, argb, card);
    AddImage(link, GetKindImage607(discovery->GetCategory()), x + 20, y + 19, layer, argb, card);
    Tag(link->AddStillSprite(kLargePictureStillSet, kLargePictureGroup, card->discoveryId, x + 36, y + 55, layer, argb,
                             0.0f, 0, 0),
        card);

    CSprite* plate = Tag(link->AddSprite(kDiscoveryNamePlateImage, x + 26, y + 191, layer, argb), card);
    plate->SetImageRect(kDiscoveryNamePlateImage, x + 26, y + 191, kNamePlateWidth, kNamePlateHeight,
                        ModulateColor(GetDiscoveryRarityColor(rarity), argb));
    plate->SetScaled(TRUE);

    CStringW name;
    CReviseLineList::Build(name, discovery->GetName(), kNameBoxWidth);
    if (!name.IsEmpty()) {
        RECT extent = {0, 0, 0, 0};
        CalcTextRect(name, &extent, -1, 0, 0);
        const int left = x + 36 + (kNameBoxWidth - (extent.right - extent.left)) / 2;
        const int top = y + 202 + (kNameBoxHeight - (extent.bottom - extent.top)) / 2;
        Tag(link->AddText(name, left, top, layer, argb, 0), card);
    }
    AddNumber(link, card, x + 46, y + 20, layer, argb);
}

void DrawDiscoveryCardLargeAt(CMvDrawLink* link, const SDiscoveryCard* card, const POINT* pos, UINT layer,
                              DWORD argb)
{
    DrawDiscoveryCardLarge(link, card, pos->x, pos->y, layer, argb);
}
