#include "app/LoginResultText.h"

#include "data/MessageText.h"

namespace {

const UINT kLoginResultIds[] = {
    2501,  2502,  2504,  2505,  2506,  2508,  2507,  30400, 30401, 30402, 30410, 2509,  2511,  2512,  2513,  2514,
    2515,  2516,  2518,  2521,  2521,  2522,  2524,  2588,  2589,  2591,  2593,  2595,  2527,  2528,  2529,  2530,
    2531,  2532,  2533,  2534,  2535,  2535,  2536,  2537,  2538,  2539,  2542,  2542,  2543,  2544,  2545,  2546,
    21602, 2540,  30412, 30403, 30404, 30405, 30406, 30407, 30407, 30409, 43713, 26102, 26104, 26105, 26106,
};
const int kLoginResultCount = sizeof(kLoginResultIds) / sizeof(kLoginResultIds[0]);
const int kRefusedCode = 41;
const int kRefusedOtherCode = 42;

// Server error numbers that codes 41 and 42 show by their own text; 0 keeps
// the code's own text.
struct SDetailText
{
    int detail;
    UINT code41;
    UINT code42;
};
const SDetailText kDetailTexts[] = {
    {-6206, 22079, 22079}, {-6119, 30607, 30607}, {-6118, 30606, 30606}, {-6117, 30605, 30605},
    {-6116, 30604, 30604}, {-6115, 30603, 30603}, {-6114, 0, 30602},     {-528, 2559, 0},
    {-524, 30601, 0},      {-510, 2566, 0},       {-506, 2561, 0},       {-505, 2560, 0},
    {-504, 2559, 0},       {-503, 2558, 0},       {-502, 2557, 0},       {-501, 2556, 0},
    {-500, 2555, 0},       {-10, 2559, 0},
};

const UINT kCharaSelectIds[] = {2578, 2579, 2580, 2580, 2581, 2582, 2583, 2584, 2587, 2585, 2586, 43715};
const UINT kScreenshotIds[] = {15103, 15104, 15105};

template <size_t N>
UINT IdAt(const UINT (&table)[N], int code)
{
    return code >= 0 && static_cast<size_t>(code) < N ? table[code] : 0;
}

} // namespace

UINT GetLoginResultMessageId(int code, int detail)
{
    if (code < 0 || code >= kLoginResultCount)
        return 0;
    if (code == kRefusedCode || code == kRefusedOtherCode) {
        for (const SDetailText& d : kDetailTexts) {
            UINT id = code == kRefusedCode ? d.code41 : d.code42;
            if (d.detail == detail && id != 0)
                return id;
        }
    }
    return kLoginResultIds[code];
}

UINT GetCharaSelectResultMessageId(int code)
{
    return IdAt(kCharaSelectIds, code);
}

UINT GetScreenshotResultMessageId(int code)
{
    return IdAt(kScreenshotIds, code);
}

void GetLoginResultText(int code, CStringW& out, int detail)
{
    out.Empty();
    UINT id = GetLoginResultMessageId(code, detail);
    if (id == 0)
        return;
    CParamDigit number(detail);
    out = GetMessageText(id, &number);
}

void GetCharaSelectResultText(int code, CStringW& out)
{
    out.Empty();
    UINT id = GetCharaSelectResultMessageId(code);
    if (id != 0)
        out = GetMessageText(id);
}

void GetScreenshotResultText(int code, CStringW& out)
{
    out.Empty();
    UINT id = GetScreenshotResultMessageId(code);
    if (id != 0)
        out = GetMessageText(id);
}
