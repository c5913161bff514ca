// A file source over bytes held in memory, by resource id: every request is
// served inside RequestFile (read, then OnFileLoaded or OnFileError, then
// OnFinish), so a test sees a whole load in one call.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/File.h"
#include "engine/FileRequest.h"

class CMemoryFileManager : public IFileManager
{
public:
    void RequestFile(UINT id, IFileRequest* requester) override
    {
        if (requester->IsCancelled(id))
        {
            requester->OnFinish(id);
            return;
        }
        IFile* file = OpenFile(id);
        CRefBuffer data;
        if (file && requester->ReadFile(id, file, &data))
            requester->OnFileLoaded(id, &data);
        else
            requester->OnFileError(id, 1);
        CloseFile(file);
        requester->OnFinish(id);
    }
    IFile* OpenFile(UINT id) override
    {
        std::map<UINT, std::vector<BYTE> >::const_iterator it = files.find(id);
        if (it == files.end())
            return NULL;
        return new CWinMemFile(it->second.data(), static_cast<DWORD>(it->second.size()));
    }
    void CloseFile(IFile* file) override { delete file; }

    void Put(UINT id, const std::string& bytes) { files[id].assign(bytes.begin(), bytes.end()); }

    std::map<UINT, std::vector<BYTE> > files;
};
