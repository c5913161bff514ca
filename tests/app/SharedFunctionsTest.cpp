// Checksums and the small shared functions, one table per family.
#include "AppTestSupport.h"

#include <climits>

#include "app/GameWinApp.h"
#include "app/settings/PadDevice.h"
#include "app/settings/SharedFunctions.h"

TEST(SharedFunctionsTest, ChecksumsMatchThePublishedCheckValues)
{
    BuildCrc16Table();
    const char* text = "123456789";
    EXPECT_EQ(0x906E, Crc16(text, 9));  // CRC-16/X.25
    EXPECT_EQ(0, Crc16(text, 0));
    EXPECT_EQ(0, Crc16(text, -1));
    CCrc32 crc;
    crc.Update(text, 4);
    crc.Update(text + 4, 5);  // in pieces, as a stream
    EXPECT_EQ(0xCBF43926u, crc.GetValue());
}

TEST(SharedFunctionsTest, TickDiffAndRandomBelow)
{
    struct
    {
        DWORD earlier, later, diff;
    } ticks[] = {{10, 5, 4294967290u}, {0xFFFFFFF0, 0x10, 0x1F}, {5, 10, 5}, {7, 7, 0}};
    for (const auto& t : ticks)
        EXPECT_EQ(t.diff, TickDiff(t.earlier, t.later)) << t.earlier << " " << t.later;

    srand(1);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(0, RandomBelow(0));
        const int nine = RandomBelow(9);
        EXPECT_TRUE(nine >= 0 && nine <= 9) << nine;
        const int wide = RandomBelow(32767);
        EXPECT_TRUE(wide >= 0 && wide <= 32767) << wide;
        const int large = RandomBelow(INT_MAX - 1);  // no overflow in the scaling
        EXPECT_GE(large, 0);
    }
}

TEST(SharedFunctionsTest, NumbersForDisplay)
{
    struct
    {
        int value;
        const wchar_t* text;
    } grouped[] = {{1234567, L"1,234,567"}, {999, L"999"}, {1000, L"1,000"}, {0, L"0"},
                   {-1234, L"-1,234"},      {INT_MIN, L"-2,147,483,648"}};
    for (const auto& g : grouped) {
        CStringW text;
        FormatGroupedInt(text, g.value);
        EXPECT_STREQ(g.text, (const wchar_t*)text) << g.value;
    }
    CStringW big;
    FormatGroupedUInt64(big, 18446744073709551615ull);
    EXPECT_STREQ(L"18,446,744,073,709,551,615", (const wchar_t*)big);

    struct
    {
        const char* text;
        bool withSign;
        BOOL ok;
        int value, sign;
    } parsed[] = {
        {"12a", true, FALSE, 0, 0},         {"-5", true, TRUE, 5, -1},
        {"+7", true, TRUE, 7, 1},           {"42", true, TRUE, 42, 1},
        {"-5", false, FALSE, 0, 0},         // a sign is taken only with a sign output
        {"2147483647", false, TRUE, INT_MAX, 0},
        {"2147483648", false, FALSE, 0, 0}, {"99999999999999999999", false, FALSE, 0, 0},
        {"", false, FALSE, 0, 0},           {"-", true, FALSE, 0, 0},
        {" 1", false, FALSE, 0, 0},
    };
    for (const auto& p : parsed) {
        int value = -99, sign = 0;
        EXPECT_EQ(p.ok, ParseSignedInt(p.text, &value, p.withSign ? &sign : NULL)) << p.text;
        if (p.ok) {
            EXPECT_EQ(p.value, value) << p.text;
            if (p.withSign)
                EXPECT_EQ(p.sign, sign) << p.text;
        }
        CStringW wide(p.text);
        int wideValue = -99;
        EXPECT_EQ(p.ok, ParseSignedInt((const wchar_t*)wide, &wideValue, p.withSign ? &sign : NULL)) << p.text;
    }

    struct
    {
        LONGLONG value;
        int display, clamped;
        UINT unsignedDisplay;
    } amounts[] = {
        {3000000000LL, INT_MAX, 2000000000, 3000000000u},
        {99999999999LL, INT_MAX, 2000000000, UINT_MAX},
        {100000000000LL, INT_MAX, 2000000000, UINT_MAX},  // saturated, not the low 32 bits
        {-3000000000LL, INT_MIN, -2000000000, 0},
        {-5, -5, -5, 0},
        {123, 123, 123, 123},
    };
    for (const auto& a : amounts) {
        EXPECT_EQ(a.display, Int64ToDisplayInt(a.value)) << a.value;
        EXPECT_EQ(a.clamped, Int64ToIntClamped(a.value)) << a.value;
        EXPECT_EQ(a.unsignedDisplay, UInt64ToDisplayUInt(a.value)) << a.value;
    }
}

TEST(SharedFunctionsTest, RecordListsSortByTheGivenOrder)
{
    struct SCard
    {
        ULONGLONG a, b;
        DWORD c;
    };
    CList<SCard, const SCard&> list;
    const DWORD order[] = {5, 1, 4, 1, 3};
    for (int i = 0; i < 5; ++i)
        list.AddTail(SCard{(ULONGLONG)i, 0, order[i]});
    SortRecordList(list, [](const SCard& x, const SCard& y) { return x.c < y.c; });
    const ULONGLONG expected[] = {1, 3, 4, 2, 0};  // equal keys keep their order
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL; ++i)
        EXPECT_EQ(expected[i], list.GetNext(pos).a);
    EXPECT_EQ(5, i);
}

TEST(SharedFunctionsTest, ThePadListStaysEmptyAndAxesHaveDeadZones)
{
    SPadDeviceList* list = GetPadDeviceList();
    EXPECT_EQ(0, GetPadDeviceCount(list));
    EXPECT_EQ(nullptr, GetPadDevice(list, 0));
    EXPECT_EQ(nullptr, GetPadDevice(list, -1));
    EXPECT_FALSE(PollPadDevice(&list->devices[0]));

    // Raw readings scale to (raw - 32768) x 1000 / 32768: 45876 is 400,
    // 45908 is 401, 19660 is -400, 65535 is 999 and 0 is -1000.
    struct
    {
        bool pair;
        int rawA, rawB, x, y;
    } axes[] = {
        {true, 32768, 32768, 0, 0},
        {true, 45876, 19660, 0, 0},        // both inside -400..400
        {true, 45908, 32768, 401, 0},      // one outside: both kept
        {true, 65535, 0, 999, 1000},       // y negated
        {true, 0, 65535, -1000, -999},
        {false, 19660, 45876, 0, -400},    // each axis alone: -400 inside, 400 outside
        {false, 45875, 19659, 0, 0},       // 399 and -400 are inside
        {false, 45908, 13107, 401, 600},   // 13107 is -600
    };
    for (const auto& a : axes) {
        int x = -7, y = -7;
        if (a.pair)
            PadAxisPair(a.rawA, a.rawB, &x, &y);
        else
            PadAxisSeparate(a.rawA, a.rawB, &x, &y);
        EXPECT_EQ(a.x, x) << a.rawA << "," << a.rawB;
        EXPECT_EQ(a.y, y) << a.rawA << "," << a.rawB;
    }
}

TEST(SharedFunctionsTest, WindowClassesAndModulePaths)
{
    CWinApp app("PathsApp");
    InitTestApp();
    EXPECT_TRUE(RegisterWindowClass("MarivelTestClass", CS_DBLCLKS, NULL, NULL, NULL, NULL));
    EXPECT_TRUE(RegisterWindowClass("MarivelTestClass", 0, NULL, NULL, NULL, NULL));  // already there
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(::GetClassInfoExA(AfxGetInstanceHandle(), "MarivelTestClass", &wc));
    EXPECT_EQ(AfxGetAfxWndProc(), wc.lpfnWndProc);
    EXPECT_EQ((UINT)CS_DBLCLKS, wc.style);

    CString folder;
    GetModuleFolder(folder);
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ('\\', folder[folder.GetLength() - 1]);
    struct
    {
        const char* file;
        const char* sub;
        CString expected;
    } paths[] = {
        {"a.dat", NULL, folder + "a.dat"},
        {"a.dat", "data", folder + "data\\a.dat"},
        {"a.dat", "data\\", folder + "data\\a.dat"},
    };
    for (const auto& p : paths) {
        CString out;
        MakeModulePath(p.file, out, p.sub);
        EXPECT_EQ(p.expected, out);
    }
    CString untouched("keep");
    MakeModulePath(NULL, untouched, "data");
    EXPECT_EQ(CString("keep"), untouched);
}
