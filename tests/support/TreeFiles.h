// Files of a generated tree beside the test program: read one whole, or put
// another file of the tree in a file's place for a while.
#pragma once

#include <string>

inline std::string ReadModuleFile(const char* relative)
{
    CString path;
    MakeModulePath(relative, path);
    std::string bytes;
    FILE* f = fopen(path, "rb");
    if (f == NULL)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

// Moves a file of the tree aside, and puts another of the tree in its place
// when one is named, for the lifetime of the object.
class CFileSwap
{
public:
    CFileSwap(const char* relative, const char* replacement)
    {
        MakeModulePath(relative, m_path);
        m_aside = m_path + ".aside";
        m_moved = ::MoveFileA(m_path, m_aside);
        m_copied = TRUE;
        if (m_moved && replacement != NULL) {
            CString source;
            MakeModulePath(replacement, source);
            m_copied = ::CopyFileA(source, m_path, FALSE);
        }
    }
    ~CFileSwap()
    {
        if (!m_moved)
            return;
        ::DeleteFileA(m_path);
        ::MoveFileA(m_aside, m_path);
    }
    BOOL Done() const { return m_moved && m_copied; }

private:
    CString m_path;
    CString m_aside;
    BOOL m_moved;
    BOOL m_copied;
};
