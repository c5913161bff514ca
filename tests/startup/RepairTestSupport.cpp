#include "tests/startup/RepairTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/net/PeerControl.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ReadyFile()
{
    const char* path = getenv("MRV_PEER_READY");
    return path != NULL ? ReadAll(HostPathToWindows(path)) : std::string();
}

size_t g_transcriptMark = 0;

std::vector<std::string> AllTranscriptLines()
{
    std::string ready = ReadyFile();
    size_t at = ready.find("\"transcript\": \"");
    std::vector<std::string> out;
    if (at == std::string::npos)
        return out;
    at += 15;
    std::string path = ready.substr(at, ready.find('"', at) - at);
    std::istringstream lines(ReadAll(HostPathToWindows(path)));
    std::string line;
    while (std::getline(lines, line))
        out.push_back(line);
    return out;
}

}  // namespace

void MarkPeerTranscript()
{
    g_transcriptMark = AllTranscriptLines().size();
}

int PeerPort(const std::string& name)
{
    std::string ready = ReadyFile();
    size_t at = ready.find("\"" + name + "\":");
    if (at == std::string::npos)
        return 0;
    return atoi(ready.c_str() + at + name.size() + 3);
}

std::vector<std::string> PeerTranscriptLines(const std::vector<std::string>& texts)
{
    std::vector<std::string> all = AllTranscriptLines();
    std::vector<std::string> out;
    for (size_t n = g_transcriptMark; n < all.size(); ++n) {
        bool every = true;
        for (size_t i = 0; i < texts.size() && every; ++i)
            every = all[n].find(texts[i]) != std::string::npos;
        if (every)
            out.push_back(all[n]);
    }
    return out;
}

std::string MakeTestFolder(const std::string& name)
{
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "mrv_" + name + "\\";
    RemoveTestFolder(folder);
    CreateDirectoryA(folder.c_str(), NULL);
    return folder;
}

void RemoveTestFolder(const std::string& folder)
{
    std::string base = folder;
    if (base.empty() || base[base.size() - 1] != '\\')
        base += "\\";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((base + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string n = found.cFileName;
            if (n == "." || n == "..")
                continue;
            std::string path = base + n;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTestFolder(path);
            else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(path.c_str());
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(base.substr(0, base.size() - 1).c_str());
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFileBytes(const std::string& path)
{
    return ReadAll(path);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
