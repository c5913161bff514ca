// Label and value plates: the small 20-pixel strips (30 pixels for the still
// plates) that windows and detail panels put onto a draw link, each over the
// plate background image. A plate is drawn from a record the caller fills on
// its stack; every primitive of a plate carries the record's id and param as
// its primitive id and user value, so a window's hover handling can tell which
// plate the pointer is on. Texts may be NULL; an image id of -1 means none.
//
// Position forms: At takes a POINT; Above ends the plate at x and sits it on
// y; Rect fills a rectangle, contents centred vertically.
#pragma once

#include <windows.h>

class CMvDrawLink;
class CSprite;

struct SMoneyPlate
{
    int value;
    LPCWSTR label;
    DWORD id;
    DWORD param;
    DWORD labelColor;
    DWORD valueColor;
};

struct SIconMoneyPlate
{
    int value;
    int image;
    DWORD id;
    DWORD param;
    DWORD valueColor;
};

struct SIconTextMoneyPlate
{
    int value;
    int image;
    LPCWSTR label;
    DWORD id;
    DWORD param;
    DWORD labelColor;
    DWORD valueColor;
};

struct SMoneyPlate64
{
    LONGLONG value;
    LPCWSTR label;
    DWORD labelColor;
    DWORD valueColor;
    DWORD id;
    DWORD param;
};

// Text styles: 0 plain, 1 shadowed, 2 outlined (second colour black); 3 on a
// label plate is plain text without the background.
enum EPlateTextStyle
{
    kPlateTextPlain = 0,
    kPlateTextShadow = 1,
    kPlateTextOutline = 2,
    kPlateNoBackground = 3,
};

struct SLabelPlate
{
    int image;
    LPCWSTR text;
    DWORD id;
    DWORD param;
    DWORD textColor;
    int style;
    DWORD imageColor;
};

struct SLabelPlate2
{
    int image;
    LPCWSTR text1;
    LPCWSTR text2;
    DWORD id;
    DWORD param;
    DWORD color1;
    DWORD color2;
    int style;
};

// A still type of 15 means no still.
struct SStillPlate
{
    int stillType;
    int stillGroup;
    int stillNumber;
    LPCWSTR text;
    DWORD id;
    DWORD param;
    DWORD textColor;
    int style;
};

struct SStillPlate2
{
    int stillType;
    int stillGroup;
    int stillNumber;
    LPCWSTR text1;
    LPCWSTR text2;
    DWORD id;
    DWORD param;
    DWORD color1;
    DWORD color2;
    int style;
};

struct STextPlate
{
    LPCWSTR text1;
    LPCWSTR text2;
    DWORD id;
    DWORD param;
    DWORD color1;
    DWORD color2;
    BOOL noBackground;
};

struct STextStillPlate
{
    LPCWSTR text;
    int stillType;
    int stillGroup;
    int stillNumber;
    DWORD id;
    DWORD param;
    DWORD textColor;
    DWORD stillColor;
};

struct SIconPlate
{
    int image;
    LPCWSTR text1;
    LPCWSTR text2;
    DWORD id;
    DWORD param;
    DWORD imageColor;
    DWORD color1;
    DWORD color2;
};

enum
{
    kPlateBackgroundImage = 750,
    kPlateCoinImage = 696,
    kNoStillType = 15,
};

// Fills the first five fields of a label plate.
void SetLabelPlate(SLabelPlate* plate, int image, LPCWSTR text, DWORD id, DWORD param, DWORD textColor);
void SetRectValues(RECT* rect, int left, int top, int right, int bottom);

int GetPlateHeight();
int GetStillPlateHeight();
int GetShortGaugeWidth();
int GetWideGaugeWidth();
int GetGaugeHeight();

// Money plates (label, figure, coin); each returns its coin sprite.
int GetMoneyPlateWidth(const SMoneyPlate* plate);
CSprite* DrawMoneyPlate(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawMoneyPlateAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawMoneyPlateAbove(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawMoneyPlateAboveAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawMoneyPlateRect(CMvDrawLink* link, const SMoneyPlate* plate, const RECT* rect, UINT layer);
// The figure followed by ",000,000", not capped; 16 pixels wider.
int GetMillionsPlateWidth(const SMoneyPlate* plate);
CSprite* DrawMillionsPlate(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawMillionsPlateAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawMillionsPlateAbove(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawMillionsPlateAboveAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer);
// Capped at 2,000,000,000 instead of 500,000,000.
CSprite* DrawMoneyPlateLarge(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawMoneyPlateLargeAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawMoneyPlateLargeAbove(CMvDrawLink* link, const SMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawMoneyPlateLargeAboveAt(CMvDrawLink* link, const SMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawMoneyPlateLargeRect(CMvDrawLink* link, const SMoneyPlate* plate, const RECT* rect, UINT layer);

int GetIconMoneyPlateWidth(const SIconMoneyPlate* plate);
CSprite* DrawIconMoneyPlate(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawIconMoneyPlateAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawIconMoneyPlateAbove(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawIconMoneyPlateAboveAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawIconMoneyPlateLarge(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawIconMoneyPlateLargeAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawIconMoneyPlateLargeAbove(CMvDrawLink* link, const SIconMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawIconMoneyPlateLargeAboveAt(CMvDrawLink* link, const SIconMoneyPlate* plate, const POINT* pos,
                                        UINT layer);

// The figure is capped at 2,000,000,000 when the record's id is 2.
int GetIconTextMoneyPlateWidth(const SIconTextMoneyPlate* plate);
CSprite* DrawIconTextMoneyPlate(CMvDrawLink* link, const SIconTextMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawIconTextMoneyPlateAt(CMvDrawLink* link, const SIconTextMoneyPlate* plate, const POINT* pos, UINT layer);
CSprite* DrawIconTextMoneyPlateAbove(CMvDrawLink* link, const SIconTextMoneyPlate* plate, int x, int y, UINT layer);
CSprite* DrawIconTextMoneyPlateAboveAt(CMvDrawLink* link, const SIconTextMoneyPlate* plate, const POINT* pos,
                                       UINT layer);
CSprite* DrawIconTextMoneyPlateRect(CMvDrawLink* link, const SIconTextMoneyPlate* plate, const RECT* rect,
                                    UINT layer);

int GetMoneyPlate64Width(const SMoneyPlate64* plate);
CSprite* DrawMoneyPlate64(CMvDrawLink* link, const SMoneyPlate64* plate, int x, int y, UINT layer);
CSprite* DrawMoneyPlate64Above(CMvDrawLink* link, const SMoneyPlate64* plate, int x, int y, UINT layer);

// Label plates.
int GetLabelPlateWidth(const SLabelPlate* plate);
void DrawLabelPlate(CMvDrawLink* link, const SLabelPlate* plate, int x, int y, UINT layer);
void DrawLabelPlateAt(CMvDrawLink* link, const SLabelPlate* plate, const POINT* pos, UINT layer);
void DrawLabelPlateAbove(CMvDrawLink* link, const SLabelPlate* plate, int x, int y, UINT layer);
int GetLabelPlate2Width(const SLabelPlate2* plate);
void DrawLabelPlate2(CMvDrawLink* link, const SLabelPlate2* plate, int x, int y, UINT layer);
void DrawLabelPlate2At(CMvDrawLink* link, const SLabelPlate2* plate, const POINT* pos, UINT layer);
// The image at the left, the text ending 2 pixels inside the right edge.
void DrawTextPlateRect(CMvDrawLink* link, const SLabelPlate* plate, const RECT* rect, UINT layer, BOOL background);

// Still plates: 30 high, the still standing 10 pixels above the strip.
int GetStillPlateWidth(const SStillPlate* plate);
void DrawStillPlate(CMvDrawLink* link, const SStillPlate* plate, int x, int y, UINT layer, BOOL background);
void DrawStillPlateAt(CMvDrawLink* link, const SStillPlate* plate, const POINT* pos, UINT layer, BOOL background);
void DrawStillPlateAbove(CMvDrawLink* link, const SStillPlate* plate, int x, int y, UINT layer, BOOL background);
void DrawStillPlateAt2(CMvDrawLink* link, const SStillPlate* plate, const POINT* pos, UINT layer);
int GetStillPlate2Width(const SStillPlate2* plate);
void DrawStillPlate2(CMvDrawLink* link, const SStillPlate2* plate, int x, int y, UINT layer, BOOL background);
void DrawStillPlate2At(CMvDrawLink* link, const SStillPlate2* plate, const POINT* pos, UINT layer, BOOL background);

// Text plates: text 1 at the left, text 2 ending at the right edge.
int GetTextPlateWidth(const STextPlate* plate);
void DrawTextPlate(CMvDrawLink* link, const STextPlate* plate, int x, int y, UINT layer);
void DrawTextPlateAt(CMvDrawLink* link, const STextPlate* plate, const POINT* pos, UINT layer);
void DrawTextPlateAbove(CMvDrawLink* link, const STextPlate* plate, int x, int y, UINT layer);
void DrawTextPlateAboveAt(CMvDrawLink* link, const STextPlate* plate, const POINT* pos, UINT layer);
void DrawTextPlateRectAt(CMvDrawLink* link, const STextPlate* plate, const RECT* rect, UINT layer);

int GetTextStillPlateWidth(const STextStillPlate* plate);
void DrawTextStillPlate(CMvDrawLink* link, const STextStillPlate* plate, int x, int y, UINT layer);
void DrawTextStillPlateAt(CMvDrawLink* link, const STextStillPlate* plate, const POINT* pos, UINT layer);
void DrawTextStillPlateAbove(CMvDrawLink* link, const STextStillPlate* plate, int x, int y, UINT layer);
void DrawTextStillPlateAboveAt(CMvDrawLink* link, const STextStillPlate* plate, const POINT* pos, UINT layer);

// Icon plates: image, text 1, and text 2 ending at the right edge.
int GetIconPlateWidth(const SIconPlate* plate);
void DrawIconPlate3(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer);
void DrawIconPlate3At(CMvDrawLink* link, const SIconPlate* plate, const POINT* pos, UINT layer);
void DrawIconPlate3Above(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer);
void DrawIconPlate3AboveAt(CMvDrawLink* link, const SIconPlate* plate, const POINT* pos, UINT layer);
void DrawPlateRect(CMvDrawLink* link, const SIconPlate* plate, const RECT* rect, UINT layer);
void DrawPlateRectShadow(CMvDrawLink* link, const SIconPlate* plate, const RECT* rect, UINT layer);
// Text 1 first, then the image, then text 2 (4 pixels after text 1 when there
// is no image).
void DrawIconPlate4(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer);
// 18 pixels above y.
void DrawIconPlate4Above(CMvDrawLink* link, const SIconPlate* plate, int x, int y, UINT layer);

// The measuring the plates share, for the gauge plates and the cards.
int MeasurePlateText(LPCWSTR text);
int MeasurePlateImage(int image);
int MeasurePlateStill(int type, int group, int number);
