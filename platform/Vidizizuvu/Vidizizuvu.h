// The sealing library "Vidizizuvu.dll": seals and opens the short texts that
// the client keeps (credentials, the launcher's parameter, the localisation
// record, the patch levels). The client binds it at run time from the program
// folder, so a program or test without the library still starts and every
// seal or open simply fails.
//
// Two families:
// - records (Func0101..Func0104): bytes in, a NUL-terminated text out, and back;
//   the caller owns every buffer.
// - texts (Func0201..Func0203): a NUL-terminated text sealed under a 32-bit
//   context number; a text opens only under the context it was sealed with.
//   Results are allocated by the library and released with Func0203.
#pragma once

#include <windows.h>

extern "C" {
// Seals inputSize bytes into output (a NUL-terminated text of at most
// outputSize bytes). Nonzero on success.
typedef int (__cdecl* PFN_FUNC0101)(const void* input, int inputSize, char* output, int outputSize);
// Opens a sealed text into output; the number of bytes opened, 0 on failure
// (including an output that is too small).
typedef int (__cdecl* PFN_FUNC0102)(const char* sealed, void* output, int outputSize);
// Output size Func0101 needs for an input of inputSize bytes; -1 for a negative size.
typedef int (__cdecl* PFN_FUNC0103)(int inputSize);
// Buffer size that is always enough for Func0102 on a text of sealedLength
// characters; -1 for a negative length.
typedef int (__cdecl* PFN_FUNC0104)(int sealedLength);
typedef BOOL (__cdecl* PFN_FUNC0201)(const char* plain, DWORD context, char** result);
typedef BOOL (__cdecl* PFN_FUNC0202)(const char* sealed, DWORD context, char** result);
typedef void (__cdecl* PFN_FUNC0203)(char* result);
}

const char kSealingLibraryName[] = "Vidizizuvu.dll";

// The library's entry points; all null when it could not be loaded.
struct SSealingLibrary {
    PFN_FUNC0101 Func0101;
    PFN_FUNC0102 Func0102;
    PFN_FUNC0103 Func0103;
    PFN_FUNC0104 Func0104;
    PFN_FUNC0201 Func0201;
    PFN_FUNC0202 Func0202;
    PFN_FUNC0203 Func0203;

    bool IsLoaded() const
    {
        return Func0101 && Func0102 && Func0103 && Func0104 && Func0201 && Func0202 && Func0203;
    }
};

namespace sealing_detail {
inline HMODULE LoadFromProgramFolder()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return NULL;
    char* slash = strrchr(path, '\\');
    size_t folder = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    if (folder + sizeof kSealingLibraryName > MAX_PATH)
        return NULL;
    memcpy(path + folder, kSealingLibraryName, sizeof kSealingLibraryName);
    // Only from the program folder, never from the search path.
    return LoadLibraryExA(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <typename T>
inline T Bind(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
} // namespace sealing_detail

// Loaded once per process, on first use; stays loaded for the run.
inline const SSealingLibrary& GetSealingLibrary()
{
    static const SSealingLibrary library = [] {
        using namespace sealing_detail;
        HMODULE module = LoadFromProgramFolder();
        SSealingLibrary lib;
        lib.Func0101 = Bind<PFN_FUNC0101>(module, "Func0101");
        lib.Func0102 = Bind<PFN_FUNC0102>(module, "Func0102");
        lib.Func0103 = Bind<PFN_FUNC0103>(module, "Func0103");
        lib.Func0104 = Bind<PFN_FUNC0104>(module, "Func0104");
        lib.Func0201 = Bind<PFN_FUNC0201>(module, "Func0201");
        lib.Func0202 = Bind<PFN_FUNC0202>(module, "Func0202");
        lib.Func0203 = Bind<PFN_FUNC0203>(module, "Func0203");
        if (!lib.IsLoaded())
            lib = SSealingLibrary();
        return lib;
    }();
    return library;
}
