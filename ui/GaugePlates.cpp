#include "platform/pch.h"

#include "ui/GaugePlates.h"

#include <algorithm>
#include <cwchar>

#include "ui/DrawPrimitive.h"
#include "ui/GaugeBar.h"
#include "ui/Plates.h"

namespace
{
const int kSailorIcon = 1115;
const int kSailorIcon2 = 376;
const int kBarIcon = 305;
const int kCargoLoadIcon = 319;
const int kCargoIcon = 275;
const int kActIcon = 1112;
const int kBarHeightPx = 6;
const int kPlateHeightPx = 20;
const int kGaugeHeightPx = 26;
const int kShortBarWidth = 84;
const int kWideBarWidth = 100;
const int kModifiedBarWidth3 = 116;
const int kModifiedBarWidth4 = 140;
const int kActBarWidth = 42;
const int kCargoFigureCap = 9999;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kOverloadColor = 0xFFFF8080;
const DWORD kSailorColorA = 0xFFAAFF80;
const DWORD kModifiedTakenColor = 0xFFFFB359;
const DWORD kSailorColorB = 0x58585858;
const DWORD kSailorColorC = 0xFF404040;
const DWORD kBarFillColor = 0xFFBA80FF;
const DWORD kBarFrameColor = 0xFFFFFFFF;
const DWORD kActColorA = 0xFFFF80FF;
const DWORD kActColorB = 0xFFFFFF00;
const DWORD kActColorC = 0xFFFF00FF;

struct SGaugeText
{
    WCHAR text[64];
};

SGaugeText Format(const wchar_t* format, int a, int b)
{
    SGaugeText t;
    swprintf(t.text, 64, format, a, b);
    return t;
}

SGaugeText Format3(const wchar_t* format, int a, int b, int c)
{
    SGaugeText t;
    swprintf(t.text, 64, format, a, b, c);
    return t;
}

SLabelPlate GaugeLabel(int icon, LPCWSTR text, DWORD id, DWORD param, DWORD textColor)
{
    const SLabelPlate plate = {icon, text, id, param, textColor, kPlateTextPlain, kWhite};
    return plate;
}

template <class T>
T* TagBar(T* bar, DWORD id, DWORD param)
{
    bar->SetId(id);
    bar->SetUserValue(param);
    return bar;
}

// The sailor and bar gauges' "current/maximum".
SGaugeText RatioText(int current, int maximum, BOOL dashes)
{
    return (dashes && maximum == 0) ? Format(L"  -/  -", 0, 0) : Format(L"%3d/%3d", current, maximum);
}

void SailorGauge(CMvDrawLink* link, int icon, const SSailorGauge* gauge, int x, int y, UINT layer, BOOL dashes)
{
    const SGaugeText text = RatioText(gauge->current, gauge->maximum, dashes);
    const SLabelPlate plate = GaugeLabel(icon, text.text, gauge->id, gauge->param, gauge->textColor);
    DrawLabelPlate(link, &plate, x, y, layer);
    const SSailorBarValues bar = {x, y + kPlateHeightPx, kShortBarWidth, kBarHeightPx,
                                  static_cast<UINT>(gauge->maximum),
                                  static_cast<UINT>(std::min(gauge->current, gauge->maximum)),
                                  static_cast<UINT>(gauge->third), 0, kSailorColorA, kSailorColorB, kSailorColorC};
    TagBar(link->AddSailorBar(&bar, layer), gauge->id, gauge->param);
}

SGaugeText LoadText(int capacity, int partA, int partB)
{
    return Format(L"%4d/%4d", partA + partB, capacity);
}
}  // namespace

void DrawSailorGaugePlate(CMvDrawLink* link, const SSailorGauge* gauge, int x, int y, UINT layer, BOOL dashes)
{
    SailorGauge(link, kSailorIcon, gauge, x, y, layer, dashes);
}

void DrawSailorGaugePlateAt(CMvDrawLink* link, const SSailorGauge* gauge, const POINT* pos, UINT layer, BOOL dashes)
{
    DrawSailorGaugePlate(link, gauge, pos->x, pos->y, layer, dashes);
}

void DrawSailorGaugePlate2(CMvDrawLink* link, const SSailorGauge* gauge, int x, int y, UINT layer, BOOL dashes)
{
    SailorGauge(link, kSailorIcon2, gauge, x, y, layer, dashes);
}

void DrawBarGaugePlate(CMvDrawLink* link, const SBarGauge* gauge, int x, int y, UINT layer, BOOL dashes)
{
    const SGaugeText text = RatioText(gauge->current, gauge->maximum, dashes);
    const SLabelPlate plate = GaugeLabel(kBarIcon, text.text, gauge->id, gauge->param, gauge->textColor);
    DrawLabelPlate(link, &plate, x, y, layer);
    const CBarInfo bar = {x, y + kPlateHeightPx, kShortBarWidth, kBarHeightPx,
                          static_cast<UINT>(gauge->maximum),
                          static_cast<UINT>(std::min(gauge->current, gauge->maximum)),
                          kBarFillColor, kBarFrameColor, 0, 0};
    TagBar(link->AddBar(&bar, layer), gauge->id, gauge->param);
}

void DrawBarGaugePlateAt(CMvDrawLink* link, const SBarGauge* gauge, const POINT* pos, UINT layer, BOOL dashes)
{
    DrawBarGaugePlate(link, gauge, pos->x, pos->y, layer, dashes);
}

void DrawCargoLoadGaugePlate(CMvDrawLink* link, const SCargoGauge* gauge, int x, int y, UINT layer, BOOL dashes)
{
    const SGaugeText text =
        (dashes && gauge->capacity == 0)
            ? Format(L"   -/   -", 0, 0)
            : Format(L"%4d/%4d", std::min(gauge->partA + gauge->partB, kCargoFigureCap),
                     std::min(gauge->capacity, kCargoFigureCap));
    const SLabelPlate plate = GaugeLabel(kCargoLoadIcon, text.text, gauge->id, gauge->param, gauge->textColor);
    DrawLabelPlate(link, &plate, x, y, layer);
    const SCargoBarValues bar = {x, y + kPlateHeightPx, kWideBarWidth, kBarHeightPx,
                                 static_cast<UINT>(gauge->capacity), static_cast<UINT>(gauge->partB),
                                 static_cast<UINT>(gauge->partA)};
    TagBar(link->AddCargoBar(&bar, layer), gauge->id, gauge->param);
}

void DrawCargoLoadGaugePlateAt(CMvDrawLink* link, const SCargoGauge* gauge, const POINT* pos, UINT layer,
                               BOOL dashes)
{
    DrawCargoLoadGaugePlate(link, gauge, pos->x, pos->y, layer, dashes);
}

void DrawCargoGaugePlate(CMvDrawLink* link, const SCargoGauge2* gauge, int x, int y, UINT layer)
{
    const SGaugeText text = Format(L"%4d/%4d", gauge->value, gauge->capacity);
    const SLabelPlate plate = GaugeLabel(kCargoIcon, text.text, gauge->id, gauge->param, gauge->textColor);
    DrawLabelPlate(link, &plate, x, y, layer);
    const SCargoBarValues bar = {x, y + kPlateHeightPx, kWideBarWidth, kBarHeightPx,
                                 static_cast<UINT>(gauge->capacity), 0, static_cast<UINT>(gauge->value)};
    TagBar(link->AddCargoBar(&bar, layer), gauge->id, gauge->param);
}

void DrawCargoGaugePlateAt(CMvDrawLink* link, const SCargoGauge2* gauge, const POINT* pos, UINT layer)
{
    DrawCargoGaugePlate(link, gauge, pos->x, pos->y, layer);
}

void DrawCargoGaugePlateAbove(CMvDrawLink* link, const SCargoGauge2* gauge, int x, int y, UINT layer)
{
    DrawCargoGaugePlate(link, gauge, x - kWideBarWidth, y - kGaugeHeightPx, layer);
}

void DrawCargoGaugePlateAboveAt(CMvDrawLink* link, const SCargoGauge2* gauge, const POINT* pos, UINT layer)
{
    DrawCargoGaugePlateAbove(link, gauge, pos->x, pos->y, layer);
}

void DrawModifiedGaugePlate(CMvDrawLink* link, const SModifiedGauge* gauge, int icon, int x, int y, UINT layer,
                            int digits, int mode)
{
    const BOOL four = digits == 4;
    SGaugeText text;
    if (mode == 0)
        text = Format3(four ? L"%4d+%4d/%4d" : L"%3d+%3d/%3d", gauge->first, gauge->second, gauge->third);
    else if (gauge->first == 0 && gauge->second == 0)
        text = Format(four ? L"%4d    -/   -" : L"%3d   -/  -", 0, 0);
    else
        text = Format3(four ? L"%4d-%4d/%4d" : L"%3d-%3d/%3d", gauge->first, gauge->second, gauge->third);
    const SLabelPlate plate = GaugeLabel(icon, text.text, gauge->id, gauge->param, gauge->textColor);
    DrawLabelPlate(link, &plate, x, y, layer);
    const SSailorBarValues bar = {x, y + kPlateHeightPx, four ? kModifiedBarWidth4 : kModifiedBarWidth3,
                                  kBarHeightPx, static_cast<UINT>(gauge->maximum),
                                  static_cast<UINT>(std::min(gauge->second, gauge->maximum)),
                                  static_cast<UINT>(gauge->third), 0,
                                  mode == 0 ? kSailorColorA : kModifiedTakenColor, kSailorColorB, kSailorColorC};
    TagBar(link->AddSailorBar(&bar, layer), gauge->id, gauge->param);
}

CMvCargoBar* DrawLoadGaugePlate(CMvDrawLink* link, int capacity, int partA, int partB, int x, int y, UINT layer,
                                DWORD id, DWORD param)
{
    const UINT total = static_cast<UINT>(partA) + static_cast<UINT>(partB);
    const BOOL over = static_cast<UINT>(capacity) < total;
    const SGaugeText text = LoadText(capacity, partA, partB);
    const SLabelPlate plate = GaugeLabel(kCargoLoadIcon, text.text, id, param, over ? kOverloadColor : kWhite);
    DrawLabelPlate(link, &plate, x, y, layer);
    UINT a = static_cast<UINT>(partA), b = static_cast<UINT>(partB);
    if (over) {
        a = static_cast<UINT>(static_cast<UINT64>(static_cast<UINT>(capacity)) * a / total);
        b = static_cast<UINT>(capacity) - a;
    }
    const SCargoBarValues bar = {x, y + kPlateHeightPx, GetLabelPlateWidth(&plate), kBarHeightPx,
                                 static_cast<UINT>(capacity), a, b};
    return TagBar(link->AddCargoBar(&bar, layer), id, param);
}

CMvCargoBar* DrawLoadGaugePlateAbove(CMvDrawLink* link, int capacity, int partA, int partB, int x, int y, UINT layer,
                                     DWORD id, DWORD param)
{
    const SGaugeText text = LoadText(capacity, partA, partB);
    const SLabelPlate plate = GaugeLabel(kCargoLoadIcon, text.text, id, param, kWhite);
    return DrawLoadGaugePlate(link, capacity, partA, partB, x - GetLabelPlateWidth(&plate), y - kGaugeHeightPx, layer,
                              id, param);
}

int GetLoadGaugePlateWidth()
{
    const SGaugeText text = Format(L"%3d/%3d", 0, 0);
    const SLabelPlate plate = GaugeLabel(kCargoLoadIcon, text.text, 0, 0, kWhite);
    return GetLabelPlateWidth(&plate);
}

CMvActBar* AddActGauge(CMvDrawLink* link, int a, int b, int c, int x, int y, UINT layer, DWORD id)
{
    const SActBarValues bar = {x, y, kActBarWidth, kBarHeightPx, static_cast<UINT>(a), static_cast<UINT>(b),
                               static_cast<UINT>(c), 0, 1, kActColorA, kActColorB, kActColorC};
    CMvActBar* p = link->AddActBar(&bar, layer);
    p->SetId(id);
    return p;
}

CMvActBar* AddActGaugeAbove(CMvDrawLink* link, int a, int b, int c, int x, int y, UINT layer, DWORD id)
{
    return AddActGauge(link, a, b, c, x - GetActGaugePlateWidth(), y - kGaugeHeightPx, layer, id);
}

int GetActGaugePlateWidth()
{
    const SGaugeText text = Format(L"%4d/%4d", 0, 0);
    const SLabelPlate plate = GaugeLabel(kActIcon, text.text, 0, 0, kWhite);
    return GetLabelPlateWidth(&plate);
}
