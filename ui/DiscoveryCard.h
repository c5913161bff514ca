// Discovery cards drawn onto a draw link: the small card (frame of its
// rarity, category icon, picture and an optional number) of lists, notices
// and card games, and the large card (frame, picture frame, name plate and
// optional number) where one discovery is presented. Card numbers are digit
// images, not text. Every primitive of a card carries the record's id and
// param.
#pragma once

#include <windows.h>

#include "platform/afx/AfxCore.h"

class CMvDrawLink;

struct SDiscoveryCard
{
    int discoveryId;  // 0: the card back
    int number;       // -1: none
    DWORD id;
    DWORD param;
};

enum
{
    kDiscoveryCardBackImage = 131412,
    kDiscoveryNamePlateImage = 131473,
    kDiscoveryDigitCellWidth = 12,
};

void InitDiscoveryCard(SDiscoveryCard* card);

void DrawDiscoveryCard(CMvDrawLink* link, const SDiscoveryCard* card, int x, int y, UINT layer, DWORD argb,
                       DWORD digitArgb);
void DrawDiscoveryCardAt(CMvDrawLink* link, const SDiscoveryCard* card, const POINT* pos, UINT layer, DWORD argb,
                         DWORD digitArgb);
void DrawDiscoveryCardLarge(CMvDrawLink* link, const SDiscoveryCard* card, int x, int y, UINT layer, DWORD argb);
void DrawDiscoveryCardLargeAt(CMvDrawLink* link, const SDiscoveryCard* card, const POINT* pos, UINT layer,
                              DWORD argb);
// One 12-pixel cell per character from x on; digits become their images,
// other characters leave their cell empty.
void DrawDigitImages(CMvDrawLink* link, const CStringW* text, int x, int y, UINT layer, DWORD id, DWORD param,
                     DWORD argb);
// The name plate's colour of a rarity before the caller's colour.
DWORD GetDiscoveryRarityColor(int rarity);
