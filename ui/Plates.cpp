#include "platform/pch.h"

#include "ui/Plates.h"

#include <algorithm>

#include "ui/DrawPrimitive.h"
#include "ui/FigurePoly.h"
#include "ui/FlatTile.h"
#include "ui/GraphicManager.h"
#include "ui/ImageFont.h"
#include "ui/StillCache.h"
#include "ui/StillSprite.h"
#include "ui/TextRenderer.h"

namespace
{
const int kPlateHeight = 20;
const int kStillPlateHeight = 30;
const int kShortGaugeWidth = 84;
const int kWideGaugeWidth = 100;
const int kGaugeHeight = 26;
const int kIconPlate4Rise = 18;
const int kTextLineSpacing = 0;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kBlack = 0xFF000000;
const DWORD kLegacyBackgroundColor = 0xC0FFFFFF;
const int kMoneyCap = 500000000;
const int kLargeMoneyCap = 2000000000;
const DWORD kLargeCapIconTextId = 2;

BOOL HasText(LPCWSTR text) { return text != NULL && *text != 0; }

template <class T>
T* Tag(T* p, DWORD id, DWORD param)
{
    if (p != NULL) {
        p->SetId(id);
        p->SetUserValue(param);
    }
    return p;
}

// Every plate's strip: the background image stretched over the rectangle.
CSprite* Background(CMvDrawLink* link, int x, int y, int width, int height, UINT layer, DWORD argb, DWORD id,
                    DWORD param)
{
    CSprite* p = link->AddSprite(kPlateBackgroundImage, x, y, layer, argb);
    p->SetImageRect(kPlateBackgroundImage, x, y, width, height, argb);
    p->SetScaled(TRUE);
    return Tag(p, id, param);
}

CSprite* Image(CMvDrawLink* link, int image, int x, int y, UINT layer, DWORD argb, DWORD id, DWORD param)
{
    return Tag(link->AddSprite(image, x, y, layer, argb), id, param);
}

void Text(CMvDrawLink* link, LPCWSTR text, int x, int y, UINT layer, DWORD argb, int style, DWORD id, DWORD param)
{
    if (!HasText(text))
        return;
    CImageFont* p;
    if (style == kPlateTextShadow)
        p = link->AddTextShadow(text, x, y, layer, argb, kBlack, kTextLineSpacing);
    else if (style == kPlateTextOutline)
        p = link->AddTextOutlined(text, x, y, layer, argb, kBlack, kTextLineSpacing);
    else
        p = link->AddText(text, x, y, layer, argb, kTextLineSpacing);
    Tag(p, id, param);
}

void TextBottomRight(CMvDrawLink* link, LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD id, DWORD param)
{
    if (HasText(text))
        Tag(link->AddTextBottomRight(text, x, y, layer, argb, kTextLineSpacing), id, param);
}

void Still(CMvDrawLink* link, int type, int group, int number, int x, int y, UINT layer, DWORD argb, DWORD id,
           DWORD param)
{
    if (type != kNoStillType && number != 0)
        Tag(link->AddStillSprite(type, group, number, x, y, layer, argb, 0.0f, 0, 0), id, param);
}

int VerticalCentre(const RECT* rect) { return rect->top + (rect->bottom - rect->top - 16) / 2; }

// The money figure and its coin; x' is where the figure's area starts.
CSprite* Figure(CMvDrawLink* link, int value, int cap, int xPrime, int y, UINT layer, DWORD argb, DWORD id,
                DWORD param)
{
    Tag(link->AddGoldNumberXY(std::min(value, cap), xPrime + 92, y + 18, layer, argb), id, param);
    return Image(link, kPlateCoinImage, xPrime + 96, y + 2, layer, argb, id, param);
}

CSprite* FigureFromRight(CMvDrawLink* link, int value, int cap, const RECT* rect, int vc, UINT layer, DWORD argb,
                         DWORD id, DWORD param)
{
    Tag(link->AddGoldNumberXY(std::min(value, cap), rect->right - 22, vc + 16, layer, argb), id, param);
    return Image(link, kPlateCoinImage, rect->right - 18, vc, layer, argb, id, param);
}

int LabelPart(LPCWSTR label) { return HasText(label) ? MeasurePlateText(label) + 12 : 4; }

CSprite* DrawMoneyPlateCapped(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer, int cap)
{
    const int width = GetMoneyPlateWidth(plate);
    Background(link, x, y, width, kPlateHeight, layer, kWhite, plate->id, plate->param);
    int xPrime = x + 2;
    if (HasText(plate->label)) {
        Text(link, plate->label, x + 2, y + 2, layer, plate->labelColor, kPlateTextPlain, plate->id, plate->param);
        xPrime = x + 10 + MeasurePlateText(plate->label);
    }
    return Figure(link, plate->value, cap, xPrime, y, layer, plate->valueColor, plate->id, plate->param);
}

CSprite* DrawMoneyPlateRectCapped(CMvDrawLink* link, const SMoneyPlate* plate, const RECT* rect, UINT layer, int cap)
{
    Background(link, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, layer, kWhite,
               plate->id, plate->param);
    const int vc = VerticalCentre(rect);
    Text(link, plate->label, rect->left + 2, vc, layer, plate->labelColor, kPlateTextPlain, plate->id, plate->param);
    return FigureFromRight(link, plate->value, cap, rect, vc, layer, plate->valueColor, plate->id, plate->param);
}

CSprite* DrawIconMoneyPlateCapped(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer, int cap)
{
    Background(link, x, y, GetIconMoneyPlateWidth(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    int xPrime = x + 2;
    if (plate->image != -1) {
        Image(link, plate->image, x + 2, y + 2, layer, kWhite, plate->id, plate->param);
        xPrime = x + 10 + MeasurePlateImage(plate->image);
    }
    return Figure(link, plate->value, cap, xPrime, y, layer, plate->valueColor, plate->id, plate->param);
}

// Image and label from the left edge; returns where the label ends.
int IconAndLabel(CMvDrawLink* link, const SIconTextMoneyPlate* plate, int x, int y, UINT layer)
{
    int xPrime = x + 2;
    if (plate->image != -1) {
        Image(link, plate->image, xPrime, y, layer, kWhite, plate->id, plate->param);
        xPrime += MeasurePlateImage(plate->image);
        if (HasText(plate->label))
            xPrime += 4;
    }
    if (HasText(plate->label)) {
        Text(link, plate->label, xPrime, y, layer, plate->labelColor, kPlateTextPlain, plate->id, plate->param);
        xPrime += MeasurePlateText(plate->label);
    }
    return xPrime;
}

int IconTextCap(const SIconTextMoneyPlate* plate)
{
    return plate->id == kLargeCapIconTextId ? kLargeMoneyCap : kMoneyCap;
}

void LabelPlateText(CMvDrawLink* link, LPCWSTR text, int x, int y, UINT layer, DWORD argb, int style, DWORD id,
                    DWORD param)
{
    Text(link, text, x, y, layer, argb, style == kPlateNoBackground ? kPlateTextPlain : style, id, param);
}

int StillPart(int type, int group, int number)
{
    return (type != kNoStillType && number != 0) ? MeasurePlateStill(type, group, number) : 0;
}

// Image and text 1 of an icon plate from x + 2; returns where text 1 ends.
int IconPlateLead(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer, BOOL shadow)
{
    int xPrime = x + 2;
    if (plate->image != -1) {
        Image(link, plate->image, xPrime, y, layer, plate->imageColor, plate->id, plate->param);
        xPrime += MeasurePlateImage(plate->image) + 4;
    }
    Text(link, plate->text1, xPrime, y, layer, plate->color1, shadow ? kPlateTextShadow : kPlateTextPlain, plate->id,
         plate->param);
    return xPrime + MeasurePlateText(plate->text1);
}

void DrawPlateRectStyled(CMvDrawLink* link, const SIconPlate* plate, const RECT* rect, UINT layer, BOOL shadow)
{
    const DWORD back = link->GetStyleVariant() == 1 ? kLegacyBackgroundColor : kWhite;
    Background(link, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, layer, back,
               plate->id, plate->param);
    const int vc = VerticalCentre(rect);
    IconPlateLead(link, plate, rect->left, vc, layer, shadow);
    TextBottomRight(link, plate->text2, rect->right - 2, vc + 16, layer, plate->color2, plate->id, plate->param);
}

LONG ClampToInt(LONGLONG value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<LONG>(value);
}
}  // namespace

// ---------------------------------------------------------------------------
// Measuring and small helpers

int MeasurePlateText(LPCWSTR text)
{
    if (!HasText(text))
        return 0;
    RECT r = {0, 0, 0, 0};
    CalcTextRect(text, &r, -1, 0, 0);
    return r.right - r.left;
}

int MeasurePlateImage(int image)
{
    CGraphicManager* manager = GetCurrentGraphicManager();
    if (image == -1 || manager == NULL)
        return 0;
    SIZE size = {0, 0};
    manager->GetImageSize(&size, static_cast<DWORD>(image));
    return size.cx;
}

int MeasurePlateStill(int type, int group, int number)
{
    CStillCache** sets = GetStillSets();
    if (sets == NULL || type < 0 || type >= CStillCache::kSetCount || sets[type] == NULL)
        return 0;
    return sets[type]->GetImageWidth(static_cast<UINT>(group), static_cast<UINT>(number));
}

void SetLabelPlate(SLabelPlate* plate, int image, LPCWSTR text, DWORD id, DWORD param, DWORD textColor)
{
    plate->image = image;
    plate->text = text;
    plate->id = id;
    plate->param = param;
    plate->textColor = textColor;
}

void SetRectValues(RECT* rect, int left, int top, int right, int bottom) { ::SetRect(rect, left, top, right, bottom); }

int GetPlateHeight() { return kPlateHeight; }
int GetStillPlateHeight() { return kStillPlateHeight; }
int GetShortGaugeWidth() { return kShortGaugeWidth; }
int GetWideGaugeWidth() { return kWideGaugeWidth; }
int GetGaugeHeight() { return kGaugeHeight; }

// ---------------------------------------------------------------------------
// Money plates

int GetMoneyPlateWidth(const SMoneyPlate* plate) { return LabelPart(plate->label) + 112; }

CSprite* DrawMoneyPlate(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawMoneyPlateCapped(link, plate, x, y, layer, kMoneyCap);
}

CSprite* DrawMoneyPlateAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawMoneyPlate(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawMoneyPlateAbove(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawMoneyPlate(link, plate, x - GetMoneyPlateWidth(plate), y - kPlateHeight, layer);
}

CSprite* DrawMoneyPlateAboveAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawMoneyPlateAbove(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawMoneyPlateRect(CMvDrawLink* link, const SMoneyPlate* plate, const RECT* rect, UINT layer)
{
    return DrawMoneyPlateRectCapped(link, plate, rect, layer, kMoneyCap);
}

int GetMillionsPlateWidth(const SMoneyPlate* plate) { return GetMoneyPlateWidth(plate) + 16; }

CSprite* DrawMillionsPlate(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer)
{
    Background(link, x, y, GetMillionsPlateWidth(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    int xPrime = x + 2;
    if (HasText(plate->label)) {
        Text(link, plate->label, x + 2, y + 2, layer, plate->labelColor, kPlateTextPlain, plate->id, plate->param);
        xPrime = x + 10 + MeasurePlateText(plate->label);
    }
    Tag(link->AddGoldMillions(plate->value, xPrime + 108, y + 18, layer, plate->valueColor), plate->id, plate->param);
    return Image(link, kPlateCoinImage, xPrime + 112, y + 2, layer, plate->valueColor, plate->id, plate->param);
}

CSprite* DrawMillionsPlateAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawMillionsPlate(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawMillionsPlateAbove(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawMillionsPlate(link, plate, x - GetMillionsPlateWidth(plate), y - kPlateHeight, layer);
}

CSprite* DrawMillionsPlateAboveAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawMillionsPlateAbove(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawMoneyPlateLarge(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawMoneyPlateCapped(link, plate, x, y, layer, kLargeMoneyCap);
}

CSprite* DrawMoneyPlateLargeAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawMoneyPlateLarge(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawMoneyPlateLargeAbove(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawMoneyPlateLarge(link, plate, x - GetMoneyPlateWidth(plate), y - kPlateHeight, layer);
}

CSprite* DrawMoneyPlateLargeAboveAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawMoneyPlateLargeAbove(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawMoneyPlateLargeRect(CMvDrawLink* link, const SMoneyPlate* plate, const RECT* rect, UINT layer)
{
    return DrawMoneyPlateRectCapped(link, plate, rect, layer, kLargeMoneyCap);
}

int GetIconMoneyPlateWidth(const SIconMoneyPlate* plate)
{
    return (plate->image != -1 ? MeasurePlateImage(plate->image) + 12 : 4) + 112;
}

CSprite* DrawIconMoneyPlate(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawIconMoneyPlateCapped(link, plate, x, y, layer, kMoneyCap);
}

CSprite* DrawIconMoneyPlateAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawIconMoneyPlate(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawIconMoneyPlateAbove(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawIconMoneyPlate(link, plate, x - GetIconMoneyPlateWidth(plate), y - kPlateHeight, layer);
}

CSprite* DrawIconMoneyPlateAboveAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawIconMoneyPlateAbove(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawIconMoneyPlateLarge(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawIconMoneyPlateCapped(link, plate, x, y, layer, kLargeMoneyCap);
}

CSprite* DrawIconMoneyPlateLargeAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawIconMoneyPlateLarge(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawIconMoneyPlateLargeAbove(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawIconMoneyPlateLarge(link, plate, x - GetIconMoneyPlateWidth(plate), y - kPlateHeight, layer);
}

CSprite* DrawIconMoneyPlateLargeAboveAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos,
                                        UINT layer)
{
    return DrawIconMoneyPlateLargeAbove(link, plate, pos->x, pos->y, layer);
}

int GetIconTextMoneyPlateWidth(const SIconTextMoneyPlate* plate)
{
    const BOOL image = plate->image != -1;
    const BOOL label = HasText(plate->label);
    int width = image ? MeasurePlateImage(plate->image) + 4 : 4;
    width += MeasurePlateText(plate->label);
    if (image && label)
        width += 4;
    return width + ((image || label) ? 120 : 112);
}

CSprite* DrawIconTextMoneyPlate(CMvDrawLink* link, const SIconTextMoneyPlate* plate, int x, int y, UINT layer)
{
    Background(link, x, y, GetIconTextMoneyPlateWidth(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    int xPrime = IconAndLabel(link, plate, x, y + 2, layer);
    if (plate->image != -1 || HasText(plate->label))
        xPrime += 8;
    return Figure(link, plate->value, IconTextCap(plate), xPrime, y, layer, plate->valueColor, plate->id,
                  plate->param);
}

CSprite* DrawIconTextMoneyPlateAt(CMvDrawLink* link, const SIconTextMoneyPlate* plate, const POINT* pos, UINT layer)
{
    return DrawIconTextMoneyPlate(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawIconTextMoneyPlateAbove(CMvDrawLink* link, const SIconTextMoneyPlate* plate, int x, int y, UINT layer)
{
    return DrawIconTextMoneyPlate(link, plate, x - GetIconTextMoneyPlateWidth(plate), y - kPlateHeight, layer);
}

CSprite* DrawIconTextMoneyPlateAboveAt(CMvDrawLink* link, const SIconTextMoneyPlate* plate, const POINT* pos,
                                       UINT layer)
{
    return DrawIconTextMoneyPlateAbove(link, plate, pos->x, pos->y, layer);
}

CSprite* DrawIconTextMoneyPlateRect(CMvDrawLink* link, const SIconTextMoneyPlate* plate, const RECT* rect,
                                    UINT layer)
{
    Background(link, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, layer, kWhite,
               plate->id, plate->param);
    const int vc = VerticalCentre(rect);
    IconAndLabel(link, plate, rect->left, vc, layer);
    return FigureFromRight(link, plate->value, IconTextCap(plate), rect, vc, layer, plate->valueColor, plate->id,
                           plate->param);
}

int GetMoneyPlate64Width(const SMoneyPlate64* plate) { return LabelPart(plate->label) + 152; }

CSprite* DrawMoneyPlate64(CMvDrawLink* link, const SMoneyPlate64* plate, int x, int y, UINT layer)
{
    Background(link, x, y, GetMoneyPlate64Width(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    int xPrime = x + 2;
    if (HasText(plate->label)) {
        Text(link, plate->label, x + 2, y + 2, layer, plate->labelColor, kPlateTextPlain, plate->id, plate->param);
        xPrime = x + 10 + MeasurePlateText(plate->label);
    }
    Tag(link->AddGoldThousands(ClampToInt(plate->value), xPrime + 132, y + 18, layer, plate->valueColor), plate->id,
        plate->param);
    return Image(link, kPlateCoinImage, xPrime + 136, y + 2, layer, plate->valueColor, plate->id, plate->param);
}

CSprite* DrawMoneyPlate64Above(CMvDrawLink* link, const SMoneyPlate64* plate, int x, int y, UINT layer)
{
    return DrawMoneyPlate64(link, plate, x - GetMoneyPlate64Width(plate), y - kPlateHeight, layer);
}

// ---------------------------------------------------------------------------
// Label plates

int GetLabelPlateWidth(const SLabelPlate* plate)
{
    const BOOL image = plate->image != -1;
    int width = image ? MeasurePlateImage(plate->image) + 4 : 4;
    if (HasText(plate->text))
        width += (image ? 8 : 0) + MeasurePlateText(plate->text);
    return width;
}

void DrawLabelPlate(CMvDrawLink* link, const SLabelPlate* plate, int x, int y, UINT layer)
{
    if (plate->style != kPlateNoBackground)
        Background(link, x, y, GetLabelPlateWidth(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    int xPrime = x + 2;
    if (plate->image != -1) {
        Image(link, plate->image, x + 2, y + 2, layer, plate->imageColor, plate->id, plate->param);
        xPrime += MeasurePlateImage(plate->image) + 8;
    }
    LabelPlateText(link, plate->text, xPrime, y + 2, layer, plate->textColor, plate->style, plate->id, plate->param);
}

void DrawLabelPlateAt(CMvDrawLink* link, const SLabelPlate* plate, const POINT* pos, UINT layer)
{
    DrawLabelPlate(link, plate, pos->x, pos->y, layer);
}

void DrawLabelPlateAbove(CMvDrawLink* link, const SLabelPlate* plate, int x, int y, UINT layer)
{
    DrawLabelPlate(link, plate, x - GetLabelPlateWidth(plate), y - kPlateHeight, layer);
}

int GetLabelPlate2Width(const SLabelPlate2* plate)
{
    const BOOL image = plate->image != -1;
    const int gap = image ? 8 : 0;
    int width = image ? MeasurePlateImage(plate->image) + 4 : 4;
    if (HasText(plate->text1))
        width += gap + MeasurePlateText(plate->text1);
    if (HasText(plate->text2))
        width += gap + MeasurePlateText(plate->text2);
    return width;
}

void DrawLabelPlate2(CMvDrawLink* link, const SLabelPlate2* plate, int x, int y, UINT layer)
{
    Background(link, x, y, GetLabelPlate2Width(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    const BOOL image = plate->image != -1;
    const int gap = image ? 8 : 0;
    int xPrime = x + 2;
    if (image) {
        Image(link, plate->image, x + 2, y + 2, layer, kWhite, plate->id, plate->param);
        xPrime += MeasurePlateImage(plate->image);
    }
    if (HasText(plate->text1)) {
        xPrime += gap;
        Text(link, plate->text1, xPrime, y + 2, layer, plate->color1, plate->style, plate->id, plate->param);
        xPrime += MeasurePlateText(plate->text1);
    }
    if (HasText(plate->text2))
        Text(link, plate->text2, xPrime + gap, y + 2, layer, plate->color2, plate->style, plate->id, plate->param);
}

void DrawLabelPlate2At(CMvDrawLink* link, const SLabelPlate2* plate, const POINT* pos, UINT layer)
{
    DrawLabelPlate2(link, plate, pos->x, pos->y, layer);
}

void DrawTextPlateRect(CMvDrawLink* link, const SLabelPlate* plate, const RECT* rect, UINT layer, BOOL background)
{
    if (background)
        Background(link, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, layer, kWhite,
                   plate->id, plate->param);
    const int vc = VerticalCentre(rect);
    if (plate->image != -1)
        Image(link, plate->image, rect->left + 2, vc, layer, kWhite, plate->id, plate->param);
    Text(link, plate->text, rect->right - MeasurePlateText(plate->text) - 2, vc, layer, plate->textColor,
         kPlateTextPlain, plate->id, plate->param);
}

// ---------------------------------------------------------------------------
// Still plates

int GetStillPlateWidth(const SStillPlate* plate)
{
    return 12 + StillPart(plate->stillType, plate->stillGroup, plate->stillNumber) + MeasurePlateText(plate->text);
}

void DrawStillPlate(CMvDrawLink* link, const SStillPlate* plate, int x, int y, UINT layer, BOOL background)
{
    if (background)
        Background(link, x, y + 10, GetStillPlateWidth(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    Still(link, plate->stillType, plate->stillGroup, plate->stillNumber, x + 2, y, layer, kWhite, plate->id,
          plate->param);
    const int xPrime = x + 2 + StillPart(plate->stillType, plate->stillGroup, plate->stillNumber);
    Text(link, plate->text, xPrime + 8, y + 12, layer, plate->textColor, plate->style, plate->id, plate->param);
}

void DrawStillPlateAt(CMvDrawLink* link, const SStillPlate* plate, const POINT* pos, UINT layer, BOOL background)
{
    DrawStillPlate(link, plate, pos->x, pos->y, layer, background);
}

void DrawStillPlateAbove(CMvDrawLink* link, const SStillPlate* plate, int x, int y, UINT layer, BOOL background)
{
    DrawStillPlate(link, plate, x - GetStillPlateWidth(plate), y - kStillPlateHeight, layer, background);
}

void DrawStillPlateAt2(CMvDrawLink* link, const SStillPlate* plate, const POINT* pos, UINT layer)
{
    DrawStillPlate(link, plate, pos->x, pos->y, layer, TRUE);
}

int GetStillPlate2Width(const SStillPlate2* plate)
{
    return 20 + StillPart(plate->stillType, plate->stillGroup, plate->stillNumber) + MeasurePlateText(plate->text1) +
           MeasurePlateText(plate->text2);
}

void DrawStillPlate2(CMvDrawLink* link, const SStillPlate2* plate, int x, int y, UINT layer, BOOL background)
{
    if (background)
        Background(link, x, y + 10, GetStillPlate2Width(plate), kPlateHeight, layer, kWhite, plate->id,
                   plate->param);
    Still(link, plate->stillType, plate->stillGroup, plate->stillNumber, x + 2, y, layer, kWhite, plate->id,
          plate->param);
    const int text1 = x + 10 + StillPart(plate->stillType, plate->stillGroup, plate->stillNumber);
    Text(link, plate->text1, text1, y + 12, layer, plate->color1, plate->style, plate->id, plate->param);
    Text(link, plate->text2, text1 + MeasurePlateText(plate->text1) + 8, y + 12, layer, plate->color2, plate->style,
         plate->id, plate->param);
}

void DrawStillPlate2At(CMvDrawLink* link, const SStillPlate2* plate, const POINT* pos, UINT layer, BOOL background)
{
    DrawStillPlate2(link, plate, pos->x, pos->y, layer, background);
}

// ---------------------------------------------------------------------------
// Text plates

int GetTextPlateWidth(const STextPlate* plate)
{
    int width = 4 + MeasurePlateText(plate->text1) + MeasurePlateText(plate->text2);
    if (HasText(plate->text1) && HasText(plate->text2))
        width += 8;
    return width;
}

void DrawTextPlate(CMvDrawLink* link, const STextPlate* plate, int x, int y, UINT layer)
{
    const int width = GetTextPlateWidth(plate);
    if (!plate->noBackground)
        Background(link, x, y, width, kPlateHeight, layer, kWhite, plate->id, plate->param);
    Text(link, plate->text1, x + 2, y + 2, layer, plate->color1, kPlateTextPlain, plate->id, plate->param);
    TextBottomRight(link, plate->text2, x + width - 2, y + 18, layer, plate->color2, plate->id, plate->param);
}

void DrawTextPlateAt(CMvDrawLink* link, const STextPlate* plate, const POINT* pos, UINT layer)
{
    DrawTextPlate(link, plate, pos->x, pos->y, layer);
}

void DrawTextPlateAbove(CMvDrawLink* link, const STextPlate* plate, int x, int y, UINT layer)
{
    DrawTextPlate(link, plate, x - GetTextPlateWidth(plate), y - kPlateHeight, layer);
}

void DrawTextPlateAboveAt(CMvDrawLink* link, const STextPlate* plate, const POINT* pos, UINT layer)
{
    DrawTextPlateAbove(link, plate, pos->x, pos->y, layer);
}

void DrawTextPlateRectAt(CMvDrawLink* link, const STextPlate* plate, const RECT* rect, UINT layer)
{
    if (!plate->noBackground)
        Background(link, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, layer, kWhite,
                   plate->id, plate->param);
    const int vc = VerticalCentre(rect);
    Text(link, plate->text1, rect->left + 2, vc, layer, plate->color1, kPlateTextPlain, plate->id, plate->param);
    TextBottomRight(link, plate->text2, rect->right - 2, vc + 16, layer, plate->color2, plate->id, plate->param);
}

int GetTextStillPlateWidth(const STextStillPlate* plate)
{
    const int text = HasText(plate->text) ? MeasurePlateText(plate->text) + 12 : 4;
    return text + StillPart(plate->stillType, plate->stillGroup, plate->stillNumber);
}

void DrawTextStillPlate(CMvDrawLink* link, const STextStillPlate* plate, int x, int y, UINT layer)
{
    Background(link, x, y, GetTextStillPlateWidth(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    Text(link, plate->text, x + 2, y + 2, layer, plate->textColor, kPlateTextPlain, plate->id, plate->param);
    Still(link, plate->stillType, plate->stillGroup, plate->stillNumber, x + 10 + MeasurePlateText(plate->text),
          y + 2, layer, plate->stillColor, plate->id, plate->param);
}

void DrawTextStillPlateAt(CMvDrawLink* link, const STextStillPlate* plate, const POINT* pos, UINT layer)
{
    DrawTextStillPlate(link, plate, pos->x, pos->y, layer);
}

void DrawTextStillPlateAbove(CMvDrawLink* link, const STextStillPlate* plate, int x, int y, UINT layer)
{
    DrawTextStillPlate(link, plate, x - GetTextStillPlateWidth(plate), y - kPlateHeight, layer);
}

void DrawTextStillPlateAboveAt(CMvDrawLink* link, const STextStillPlate* plate, const POINT* pos, UINT layer)
{
    DrawTextStillPlateAbove(link, plate, pos->x, pos->y, layer);
}

// ---------------------------------------------------------------------------
// Icon plates

int GetIconPlateWidth(const SIconPlate* plate)
{
    const BOOL image = plate->image != -1;
    const BOOL text1 = HasText(plate->text1);
    int width = 4 + (image ? MeasurePlateImage(plate->image) : 0);
    if (text1)
        width += (image ? 4 : 0) + MeasurePlateText(plate->text1);
    if (HasText(plate->text2))
        width += MeasurePlateText(plate->text2) + ((text1 || image) ? 8 : 0);
    return width;
}

void DrawIconPlate3(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer)
{
    const int width = GetIconPlateWidth(plate);
    Background(link, x, y, width, kPlateHeight, layer, kWhite, plate->id, plate->param);
    IconPlateLead(link, plate, x, y + 2, layer, FALSE);
    TextBottomRight(link, plate->text2, x + width - 2, y + 18, layer, plate->color2, plate->id, plate->param);
}

void DrawIconPlate3At(CMvDrawLink* link, const SIconPlate* plate, const POINT* pos, UINT layer)
{
    DrawIconPlate3(link, plate, pos->x, pos->y, layer);
}

void DrawIconPlate3Above(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer)
{
    DrawIconPlate3(link, plate, x - GetIconPlateWidth(plate), y - kPlateHeight, layer);
}

void DrawIconPlate3AboveAt(CMvDrawLink* link, const SIconPlate* plate, const POINT* pos, UINT layer)
{
    DrawIconPlate3Above(link, plate, pos->x, pos->y, layer);
}

void DrawPlateRect(CMvDrawLink* link, const SIconPlate* plate, const RECT* rect, UINT layer)
{
    DrawPlateRectStyled(link, plate, rect, layer, FALSE);
}

void DrawPlateRectShadow(CMvDrawLink* link, const SIconPlate* plate, const RECT* rect, UINT layer)
{
    DrawPlateRectStyled(link, plate, rect, layer, TRUE);
}

void DrawIconPlate4(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer)
{
    Background(link, x, y, GetIconPlateWidth(plate), kPlateHeight, layer, kWhite, plate->id, plate->param);
    Text(link, plate->text1, x + 2, y + 2, layer, plate->color1, kPlateTextPlain, plate->id, plate->param);
    // Each part follows the one before it with a 4-pixel gap; without an
    // image text 2 follows text 1, so the two never overlap.
    int next = HasText(plate->text1) ? x + 6 + MeasurePlateText(plate->text1) : x + 2;
    if (plate->image != -1) {
        Image(link, plate->image, next, y + 2, layer, plate->imageColor, plate->id, plate->param);
        next += MeasurePlateImage(plate->image) + 4;
    }
    Text(link, plate->text2, next, y + 2, layer, plate->color2, kPlateTextPlain, plate->id, plate->param);
}

void DrawIconPlate4Above(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer)
{
    DrawIconPlate4(link, plate, x - GetIconPlateWidth(plate), y - kIconPlate4Rise, layer);
}
