// The engine-level application class. It owns the Direct3D device, the
// resource manager and the asynchronous file reader, and drives the program
// from the framework's message loop: its pump never blocks, idle passes become
// frames paced by a millisecond interval, and frames go on while a menu or
// move/size loop holds the thread.
#pragma once

#include "data/FileReadRequest.h"
#include "engine/FileRequest.h"
#include "engine/device/DX3DDevice.h"
#include "engine/resources/ResourceManager.h"

class C3DResource;
class CDX3DDeviceRequirement;

class CGameWinApp : public CWinApp, public IFileManager
{
    DECLARE_DYNAMIC(CGameWinApp)

public:
    static const DWORD kIdleSleepMs = 1;
    static const int kFileReadBatchSize = 10;
    static const int kFileReadPoolSize = 100;

    explicit CGameWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CGameWinApp();

    virtual void GetAppTitle(CString& out);
    // Runs a frame when the frame interval has elapsed; FALSE when frames are off.
    virtual BOOL OnFrame();
    virtual BOOL Update(float seconds);
    virtual BOOL Render();
    virtual CRuntimeClass* GetSceneClass(int sceneId);
    virtual int GetFirstSceneId();
    virtual void SetActive(BOOL active);

    // File reads.
    virtual BOOL QueueFileReadAt(const char* packagePath, DWORD offset, IFileRequest* requester);
    virtual BOOL QueueFileReadPath(const char* path, IFileRequest* requester);
    // FALSE when neither the package list nor the loose-file rule knows the id.
    virtual BOOL QueueFileRead(UINT id, IFileRequest* requester);
    virtual void CancelFileReadsById(UINT id);
    virtual void CancelFileReadsFor(IFileRequest* requester);
    virtual void CancelAllFileReads();
    // One finished read, from the frame's completion message.
    virtual BOOL OnFileReadDone(CFileReadRequest::CReadEntry* entry, int status);
    virtual BOOL StartFileReader(HWND notifyWindow);
    virtual void StopFileReader();
    virtual CFileReadRequest* CreateFileReader();
    virtual int GetFileReadBatchSize() { return kFileReadBatchSize; }
    virtual int GetFileReadPoolSize() { return kFileReadPoolSize; }
    virtual BOOL GetPackedFileLocation(UINT id, CString& package, DWORD& offset);
    virtual BOOL GetLooseFilePath(UINT id, CString& path);

    // Engine start: device, file reader, resource manager, creators. On FALSE
    // *error (when given) is the device's code, 1 file reader, 2 resource
    // manager or 3 creator registration.
    virtual BOOL InitEngine(HWND window, CDX3DDeviceRequirement* requirement, int* error);
    virtual int GetResourceKindCount() { return 0; }
    virtual BOOL RegisterResourceCreators() { return TRUE; }

    virtual C3DResource* AcquireTexture(UINT id);
    virtual C3DResource* AcquireModel(UINT id);
    virtual C3DResource* AcquireMotion(UINT id);
    virtual C3DResource* AcquireClothSim(UINT id);
    virtual C3DResource* AcquireEffect(UINT id);
    virtual C3DResource* FindTexture(UINT id);
    virtual C3DResource* FindModel(UINT id);
    virtual C3DResource* FindMotion(UINT id);
    virtual C3DResource* FindClothSim(UINT id);
    virtual C3DResource* FindEffect(UINT id);
    virtual BOOL IsTextureLoaded(UINT id);
    virtual BOOL IsModelLoaded(UINT id);
    virtual BOOL IsMotionLoaded(UINT id);
    virtual BOOL IsClothSimLoaded(UINT id);
    virtual BOOL IsEffectLoaded(UINT id);
    virtual int GetTextureKind() { return -1; }
    virtual int GetModelKind() { return -1; }
    virtual int GetMotionKind() { return -1; }
    virtual int GetClothSimKind() { return -1; }
    virtual int GetEffectKind() { return -1; }

    // Idle passes 2 and up: file-reader service, then a frame.
    virtual BOOL OnIdleFrame(LONG count);
    // The pump's wait while no message is queued: an alertable sleep that the
    // framework's loop counts as an idle message.
    virtual void IdleSleep();

    virtual void InitProfile();
    virtual void LoadSettings() {}
    virtual void SaveSettings() {}
    virtual const char* GetProfileName();

    // Framework operations replaced here.
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual int ExitInstance();
    virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);

    // The file-manager face the resource manager reads through: stubs here;
    // the game's application base supplies the working operations.
    virtual void RequestFile(UINT id, IFileRequest* requester);
    virtual IFile* OpenFile(UINT id);
    virtual void CloseFile(IFile* file);

    // Frames start: the interval in milliseconds, the clock from now, one Render.
    void StartFrameClock(DWORD interval);
    void ResetFrameTime();
    DWORD GetFrameInterval() const { return m_dwFrameInterval; }

    C3DDevice& GetDevice() { return m_device; }
    CResourceManager& GetResourceManager() { return m_resourceManager; }
    CFileReadRequest* GetFileReader() const { return m_pFileReader; }
    BOOL IsActive() const { return m_bActive; }

    // Answer of the main frame to WM_QUERYENDSESSION when the framework allows it.
    BOOL m_bShutdownAnswer;

protected:
    C3DResource* AcquireOfKind(int kind, UINT id);
    C3DResource* FindOfKind(int kind, UINT id);

    BOOL m_bActive;
    DWORD m_dwIdleSleepMs;
    DWORD m_dwFrameInterval;
    DWORD m_dwLastFrameTime;
    C3DDevice m_device;
    CResourceManager m_resourceManager;
    CFileReadRequest* m_pFileReader;
};

// The application object as the engine class (NULL when there is none).
CGameWinApp* GetGameWinApp();

// The folder of the program file, ending with a backslash.
void GetModuleFolder(CString& out);
// The module folder, the sub-folder when given, a backslash, the file name
// (nothing when the file name is NULL).
void MakeModulePath(const char* fileName, CString& out, const char* subFolder = NULL);
