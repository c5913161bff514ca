#include "data/DataFileNames.h"

namespace
{
// Entries 43 to 56, 58 and 62 hold one integer conversion.
const char* const kDataFilePaths[kDataFileCount] = {
    "0010/0000/00000000.bin",  // 0
    "0010/0000/00000001.bin",  // 1
    "0000/bin/80000000.bin",  // 2
    "0000/local/dt000000.bin",  // 3
    "0000/local/dt000001.bin",  // 4
    "0000/local/dt000002.bin",  // 5
    "0000/local/dt000003.bin",  // 6
    "0000/local/dt000004.bin",  // 7
    "0000/local/dt000005.bin",  // 8
    "0000/local/dt000100.bin",  // 9
    "0000/local/dt000101.bin",  // 10
    "0000/local/dt000102.bin",  // 11
    "0000/local/dt000103.bin",  // 12
    "0000/local/dt000104.bin",  // 13
    "0000/local/dt000105.bin",  // 14
    "0000/local/dt000106.bin",  // 15
    "0000/local/dt000107.bin",  // 16
    "0000/local/lc000000.bin",  // 17
    "0000/bin/10000000.bin",  // 18
    "0000/bin/10000001.bin",  // 19
    "0000/bin/10000002.bin",  // 20
    "0000/bin/10000003.bin",  // 21
    "0000/bin/00000000.bin",  // 22
    "0000/bin/00000001.bin",  // 23
    "0000/bin/00000002.bin",  // 24
    "0000/bin/00000003.bin",  // 25
    "0000/bin/00000004.bin",  // 26
    "0000/bin/00000005.bin",  // 27
    "0000/bin/00000006.bin",  // 28
    "0000/bin/00000007.bin",  // 29
    "0000/bin/00000008.bin",  // 30
    "0000/bin/00000009.bin",  // 31
    "0000/bin/00000010.bin",  // 32
    "0000/bin/10000010.bin",  // 33
    "0000/bin/10000011.bin",  // 34
    "0010/local/gm000000.bin",  // 35
    "0010/local/gm000001.bin",  // 36
    "0010/local/gm000002.bin",  // 37
    "0010/local/gm000003.bin",  // 38
    "0010/0000/kp000000.bin",  // 39
    "0010/0000/kp100000.bin",  // 40
    "0010/0000/kp000010.bin",  // 41
    "0010/0000/tm000000.bin",  // 42
    "0010/0001/is%06d.bin",  // 43
    "0010/0001/im%06d.bin",  // 44
    "0010/0001/sa%06d.bin",  // 45
    "0010/0001/sb%06d.bin",  // 46
    "0010/0001/sc%06d.bin",  // 47
    "0010/0001/sd%06d.bin",  // 48
    "0010/0001/se%06d.bin",  // 49
    "0010/0001/sf%06d.bin",  // 50
    "0010/0001/sg%06d.bin",  // 51
    "0010/0001/sh%06d.bin",  // 52
    "0010/0002/sw%06d.bin",  // 53
    "0010/0002/sx%06d.bin",  // 54
    "0010/0002/sy%06d.bin",  // 55
    "0010/0002/sz%06d.bin",  // 56
    "",  // 57
    "0002/%08d.bin",  // 58
    "0002/g000000.bin",  // 59
    "0002/ls000000.bin",  // 60
    "0002/nt000000.bin",  // 61
    "0002/no%06d.bin",  // 62
    "0002/no100000.bin",  // 63
    "0002/no200000.bin",  // 64
    "0000/bin/idata.bin",  // 65
    "0001/0000.bin",  // 66
    "0001/0001.bin",  // 67
    "0001/0002.bin",  // 68
    "0001/oc0001.bin",  // 69
    "0001/oc0002.bin",  // 70
    "0001/oc1001.bin",  // 71
    "0001/oc1002.bin",  // 72
    "0001/oc0000.bin",  // 73
    "0003/cm000000.bin",  // 74
    "0003/cm000001.bin",  // 75
    "0003/wm000000.bin",  // 76
    "0003/gm000000.bin",  // 77
    "0003/gt000000.bin",  // 78
    "0003/lm000000.bin",  // 79
    "0003/lt000000.bin",  // 80
    "0003/bh000000.bin",  // 81
    "0003/bf000000.bin",  // 82
    "0003/gt100000.bin",  // 83
    "0003/lm100000.bin",  // 84
    "0003/lt100000.bin",  // 85
    "0003/bf100000.bin",  // 86
    "0003/bt000000.bin",  // 87
    "0003/sm000000.bin",  // 88
    "0003/sm000001.bin",  // 89
    "0003/sm000002.bin",  // 90
    "0003/sm000003.bin",  // 91
    "0003/sm000004.bin",  // 92
    "0003/sm000005.bin",  // 93
    "0003/wt000000.bin",  // 94
    "0003/wt000001.bin",  // 95
    "0003/wt000002.bin",  // 96
    "0003/wt000003.bin",  // 97
    "0003/wt000004.bin",  // 98
    "0003/wt000005.bin",  // 99
    "0001/ef1000.bin",  // 100
    "0003/wm000010.bin",  // 101
    "0003/gm000010.bin",  // 102
    "0003/gt000010.bin",  // 103
    "0003/lm000010.bin",  // 104
    "0003/lt000010.bin",  // 105
    "0011/MvLOGO00.mpg",  // 106
    "0011/MvLOGO01.mpg",  // 107
    "0011/MvLOGO02.mpg",  // 108
    "0011/OPENING.mpg",  // 109
    "0011/MvCREDIT.mpg",  // 110
};

// The folder of the program file, ending with a backslash.
CString ProgramFolder()
{
    char buffer[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(NULL, buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return CString();
    CString folder(buffer, static_cast<int>(n));
    int slash = folder.ReverseFind('\\');
    return slash >= 0 ? folder.Left(slash + 1) : CString();
}
}  // namespace

BOOL GetDataFileName(UINT index, CString& path)
{
    if (index >= kDataFileCount)
        return FALSE;
    path = ProgramFolder() + kDataFilePaths[index];
    return TRUE;
}

BOOL FormatDataFileName(UINT index, CString& path, int value)
{
    if (index >= kDataFileCount)
        return FALSE;
    // The formats are this table's own constants, never data.
    char name[MAX_PATH];
    int n = snprintf(name, sizeof(name), kDataFilePaths[index], value);
    if (n < 0 || n >= static_cast<int>(sizeof(name)))
        return FALSE;
    path = ProgramFolder() + name;
    return TRUE;
}
