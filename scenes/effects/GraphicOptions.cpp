#include "platform/pch.h"

#include "scenes/effects/GraphicOptions.h"

#include <shlobj.h>
#include <sys/stat.h>

namespace
{
const char kUserFolderMaker[] = "Tavrin";
const float kFarClipStep = 5000.0f;

int ClampGraphicOption(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

BOOL (*g_documentsFolderQuery)(char* path, int size) = NULL;

BOOL QueryDocumentsFolder(char* path, int size)
{
    if (g_documentsFolderQuery != NULL)
        return g_documentsFolderQuery(path, size);
    LPITEMIDLIST list = NULL;
    if (FAILED(::SHGetSpecialFolderLocation(NULL, CSIDL_PERSONAL, &list)) || list == NULL)
        return FALSE;
    char buffer[MAX_PATH] = {};
    const BOOL ok = ::SHGetPathFromIDListA(list, buffer);
    ::CoTaskMemFree(list);
    if (!ok)
        return FALSE;
    lstrcpynA(path, buffer, size);
    return TRUE;
}

void MakeUserFolderLevel(const CString& path)
{
    struct _stat status;
    if (_stat(static_cast<LPCSTR>(path), &status) != 0)
        ::CreateDirectoryA(static_cast<LPCSTR>(path), NULL);
}

const char* UserFolderKindName(int kind)
{
    static const char* const kNames[] = {"Mail", "ScreenShot", "Log", "PadConfig"};
    return kind >= USER_FOLDER_MAIL && kind <= USER_FOLDER_PAD_CONFIG ? kNames[kind - 1] : NULL;
}
}  // namespace

float SGraphicSettings::GetFarClip() const
{
    return (ClampGraphicOption(farClip, 0, 5) + 5) * kFarClipStep;
}

SGraphicOptions::SGraphicOptions() : m_videoMemoryMB(0)
{
    ZeroMemory(&m_current, sizeof(m_current));
    ZeroMemory(&m_stored, sizeof(m_stored));
    m_current.antialias = m_stored.antialias = 0;
    m_current.sync = m_stored.sync = 1;
    m_current.bbc = m_stored.bbc = 1;
}

CGraphicOptions::CGraphicOptions() : m_pfnQueryVideoMemory(NULL) {}

CGraphicOptions& GetGraphicOptions()
{
    static CGraphicOptions s_options;
    return s_options;
}

float GetFarClipDistance()
{
    return GetGraphicOptions().m_current.GetFarClip();
}

int GetFarClipDisplayValue(int level)
{
    return static_cast<int>((ClampGraphicOption(level, 0, 5) + 5) * kFarClipStep) / 100;
}

void SetDocumentsFolderQuery(BOOL (*query)(char* path, int size))
{
    g_documentsFolderQuery = query;
}

BOOL GetUserFolder(int kind, CString& path, BOOL create)
{
    path.Empty();
    char documents[MAX_PATH] = {};
    if (!QueryDocumentsFolder(documents, MAX_PATH))
        return FALSE;
    path = documents;
    if (path.IsEmpty())
        return FALSE;
    if (path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += kUserFolderMaker;
    if (create)
        MakeUserFolderLevel(path);
    path += '\\';
    path += GetGraphicOptions().m_current.userFolder;
    if (create)
        MakeUserFolderLevel(path);
    if (const char* name = UserFolderKindName(kind)) {
        path += '\\';
        path += name;
    }
    if (create)
        MakeUserFolderLevel(path);
    return TRUE;
}
