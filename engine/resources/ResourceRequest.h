// The callback interface of an asynchronous resource load (CResourceManager::
// Request). Every registration ends with exactly one OnFinish, whatever the
// outcome; it is the last call the requester receives for that registration.
#pragma once

#include <windows.h>

class C3DResource;

class IResourceRequest
{
public:
    // Reasons given to OnFailed.
    enum EFailure
    {
        kFailedRead = 2,      // the file was not read
        kFailedCreate = 3,    // no resource was made from the bytes
        kFailedNoMemory = 4,  // no memory for the file request
    };

    virtual void OnFinish(UINT id) = 0;
    // The requester owns one reference and releases it when done.
    virtual void OnLoaded(C3DResource* resource) = 0;
    virtual void OnFailed(UINT id, int reason) = 0;
    virtual BOOL IsCancelled(UINT id) = 0;
    virtual ~IResourceRequest() {}
};
