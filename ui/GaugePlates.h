// Gauge plates: a label plate with an icon and "current/maximum" text, and a
// 6-pixel gauge bar directly under it; 26 pixels high in all. The bar takes
// the record's id and param. The load and act gauges return their bar.
#pragma once

#include <windows.h>

class CMvDrawLink;
class CMvActBar;
class CMvCargoBar;

struct SSailorGauge
{
    int maximum;
    int current;
    int third;
    DWORD id;
    DWORD param;
    DWORD textColor;
};

struct SBarGauge
{
    int maximum;
    int current;
    DWORD id;
    DWORD param;
    DWORD textColor;
};

struct SCargoGauge
{
    int partA;
    int partB;
    int capacity;
    DWORD id;
    DWORD param;
    DWORD textColor;
};

struct SCargoGauge2
{
    int value;
    int capacity;
    DWORD id;
    DWORD param;
    DWORD textColor;
};

struct SModifiedGauge
{
    int first;
    int maximum;
    int second;
    int third;
    DWORD id;
    DWORD param;
    DWORD textColor;
};

// dashes: show "-" figures when the maximum (capacity) is 0.
void DrawSailorGaugePlate(CMvDrawLink* link, const SSailorGauge* gauge, int x, int y, UINT layer, BOOL dashes);
void DrawSailorGaugePlateAt(CMvDrawLink* link, const SSailorGauge* gauge, const POINT* pos, UINT layer, BOOL dashes);
void DrawSailorGaugePlate2(CMvDrawLink* link, const SSailorGauge* gauge, int x, int y, UINT layer, BOOL dashes);
void DrawBarGaugePlate(CMvDrawLink* link, const SBarGauge* gauge, int x, int y, UINT layer, BOOL dashes);
void DrawBarGaugePlateAt(CMvDrawLink* link, const SBarGauge* gauge, const POINT* pos, UINT layer, BOOL dashes);
void DrawCargoLoadGaugePlate(CMvDrawLink* link, const SCargoGauge* gauge, int x, int y, UINT layer, BOOL dashes);
void DrawCargoLoadGaugePlateAt(CMvDrawLink* link, const SCargoGauge* gauge, const POINT* pos, UINT layer,
                               BOOL dashes);
void DrawCargoGaugePlate(CMvDrawLink* link, const SCargoGauge2* gauge, int x, int y, UINT layer);
void DrawCargoGaugePlateAt(CMvDrawLink* link, const SCargoGauge2* gauge, const POINT* pos, UINT layer);
void DrawCargoGaugePlateAbove(CMvDrawLink* link, const SCargoGauge2* gauge, int x, int y, UINT layer);
void DrawCargoGaugePlateAboveAt(CMvDrawLink* link, const SCargoGauge2* gauge, const POINT* pos, UINT layer);
// digits: 4 for the four-digit formats, else three; mode 0 adds the second
// value, other modes take it away.
void DrawModifiedGaugePlate(CMvDrawLink* link, const SModifiedGauge* gauge, int icon, int x, int y, UINT layer,
                            int digits, int mode);

// A load of A + B in a capacity, red when over it; the bar is as wide as the
// plate and the parts are scaled into the capacity when they overflow it.
CMvCargoBar* DrawLoadGaugePlate(CMvDrawLink* link, int capacity, int partA, int partB, int x, int y, UINT layer,
                                DWORD id, DWORD param);
// Ends at x, measured with the text it draws; 26 pixels above y.
CMvCargoBar* DrawLoadGaugePlateAbove(CMvDrawLink* link, int capacity, int partA, int partB, int x, int y, UINT layer,
                                     DWORD id, DWORD param);
int GetLoadGaugePlateWidth();
CMvActBar* AddActGauge(CMvDrawLink* link, int a, int b, int c, int x, int y, UINT layer, DWORD id);
CMvActBar* AddActGaugeAbove(CMvDrawLink* link, int a, int b, int c, int x, int y, UINT layer, DWORD id);
int GetActGaugePlateWidth();
