// The file-reading interfaces between the application's file source and the
// code that wants file bytes: IFileRequest is the requester's side of one read,
// IFileManager the file source that the resource manager reads through.
#pragma once

#include <windows.h>

class IFile;
class CRefBuffer;

// A request id of 0xFFFFFFFF means "none".
class IFileRequest
{
public:
    // The last call for a read: after it the reader never names the requester again.
    virtual void OnFinish(UINT id) = 0;
    // Worker thread: read what is needed from the open file into the buffer.
    // Must not touch main-thread state.
    virtual BOOL ReadFile(UINT id, IFile* file, CRefBuffer* data) = 0;
    // Main thread, after a successful read.
    virtual void OnFileLoaded(UINT id, CRefBuffer* data) = 0;
    // Main thread, after a failed read (the reader's status code).
    virtual void OnFileError(UINT id, int status) = 0;
    // Main thread: TRUE when nobody wants the data any more.
    virtual BOOL IsCancelled(UINT id) = 0;

protected:
    ~IFileRequest() {}
};

// The application's file source: reads of a 32-bit resource id, queued or at once.
class IFileManager
{
public:
    virtual void RequestFile(UINT id, IFileRequest* requester) = 0;
    // A heap file over the id's data, or NULL; give it back with CloseFile.
    virtual IFile* OpenFile(UINT id) = 0;
    virtual void CloseFile(IFile* file) = 0;

protected:
    ~IFileManager() {}
};
