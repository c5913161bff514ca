#include "tests/data/TestData.h"

#include <algorithm>

CString DataPath(const char* relative)
{
    char root[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA("MRV_TEST_DATA", root, MAX_PATH);
    CString folder;
    if (n > 0 && n < MAX_PATH)
    {
        folder = root;
    }
    else
    {
        char full[MAX_PATH] = {};
        GetFullPathNameA("gendata", MAX_PATH, full, NULL);
        folder = full;
    }
    CString path = folder + "\\" + relative;
    path.Replace('/', '\\');
    return path;
}

std::vector<BYTE> ReadDataFile(const char* relative)
{
    std::vector<BYTE> bytes;
    HANDLE h = CreateFileA(DataPath(relative), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(h, NULL);
    bytes.resize(size);
    DWORD done = 0;
    if (size && !ReadFile(h, bytes.data(), size, &done, NULL))
        bytes.clear();
    CloseHandle(h);
    return bytes;
}

std::vector<std::string> GeneratedFiles(const char* folder, const char* pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(DataPath((std::string(folder) + "/" + pattern).c_str()), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

CStringW Wide(const char* utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, NULL, 0);
    std::vector<wchar_t> buffer(n > 0 ? n : 1);
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, buffer.data(), n);
    return CStringW(buffer.data());
}
