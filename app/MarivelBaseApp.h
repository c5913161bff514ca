// The game's layer of the application: the game socket, the world state and
// the per-session login record; it answers which scene class belongs to a
// scene id, which scene comes first, and which handler takes a received
// message of a given category.
#pragma once

#include "app/online/AppLoginAccountHost.h"
#include "app/online/MMORPGBaseApp.h"
#include "data/tables/CharaPartTables.h"
#include "app/resources/AppModelResources.h"
#include "app/resources/ResourceCreators.h"
#include "app/resources/SailDataTable.h"
#include "data/PackedFileDataManager.h"
#include "data/package/PackageFileManager.h"
#include "handlers/MessageHandlerFrame.h"
#include "net/PingTracker.h"
#include "protocol/MvSocket.h"
#include "script/EventManager.h"
#include "ui/GraphicManager.h"
#include "ui/RestoreManager.h"
#include "world/services/CharacterServices.h"

class CGameCore;
class CGameScene;
class CDXDeviceMemory;

// The per-session login record handed between the login scenes and the
// game-master handler.
class CLoginState
{
public:
    CLoginState() : m_nStage(1), m_nValue(0), m_nFlag(0), m_nNumber(0) {}
    void Reset();

    int m_nStage;
    int m_nValue;
    CList<int, int> m_pendingIds;
    int m_nFlag;
    CStringW m_strTextA;
    int m_nNumber;
    CStringW m_strTextB;
    CStringW m_strTextC;
};

class CMarivelBaseApp : public CMMORPGBaseApp
{
    DECLARE_DYNAMIC(CMarivelBaseApp)

public:
    explicit CMarivelBaseApp(LPCTSTR lpszAppName = NULL);
    virtual ~CMarivelBaseApp();

    virtual CRuntimeClass* GetSceneClass(int sceneId);
    virtual int GetFirstSceneId() { return 1; }
    virtual void OnGameMessage(int kind, int category, int a, int b, void* c);
    // In the world a lost connection is fatal: the notice goes to the fatal
    // warning, which leads the world scene to the error scene.
    void OnConnectionError(int reason) override;
    virtual CTavrinOnlineGameBaseSocket* GetSocket() { return &m_socket; }
    virtual void ResetNetworkState() { CMMORPGBaseApp::ResetNetworkState(); m_pingTracker.Reset(); }

    // Runs the handler of the record's category (the handler frame's row).
    virtual void HandleGameMessage(const SMessageHandlerRow& row, SGameMessageRecord* record)
    {
        CallMessageHandler(row, record);
    }

    // Where a resource id lives: the package path and offset; FALSE when no
    // packed index knows it.
    virtual BOOL GetPackedFileLocation(UINT id, CString& package, DWORD& offset);
    virtual int GetResourceKindCount() { return 8; }
    // Gives the device to the creators and registers them by kind (6 has none;
    // 7 is textures again).
    virtual BOOL RegisterResourceCreators();
    IResourceCreator* GetRegisteredCreator(int kind) { return kind >= 0 && kind < 8 ? m_registered[kind] : NULL; }
    CMvTextureCreator& GetTextureCreator(int i) { return m_textureCreators[i != 0 ? 1 : 0]; }
    CClothSimDataCreator& GetClothCreator() { return m_clothCreator; }
    virtual int GetTextureKind() { return 0; }
    virtual int GetModelKind() { return 1; }
    virtual int GetMotionKind() { return 2; }
    virtual int GetClothSimKind() { return 3; }
    virtual int GetEffectKind() { return 4; }
    // The start-up load: the five packed indexes, the character part tables,
    // the sail data and the world state's data; FALSE with *error the
    // failing step's code (0x10000001 to 0x10000008).
    BOOL LoadGameData(int* error);

    // The file-manager face: a queued or an immediate read, and synchronous
    // files that own a copy of their data.
    virtual void RequestFile(UINT id, IFileRequest* requester);
    virtual IFile* OpenFile(UINT id);
    virtual void CloseFile(IFile* file);
    // The read behind both: the entry stays referenced by the handle; the file
    // reads the cached data in place. None when the id cannot be read.
    IFile* OpenPackedFile(UINT id, CPackedDataHandle& entry);
    int GetOpenPackageCount() const { return (int)m_openPackages.GetCount(); }
    // The character part tables and the sail data: FALSE when their data does not load.
    virtual BOOL LoadCharaPartTables() { return m_partTables.Load(); }
    virtual BOOL LoadSailData() { return m_sailData.Load(); }
    CCharaPartTables& GetPartTables() { return m_partTables; }
    CSailDataTable& GetSailData() { return m_sailData; }
    // The effect system acquires its effect data here; the second argument is not used.
    C3DResource* AcquireEffectData(UINT id, int unused);

    CMvSocket& GetGameSocket() { return m_socket; }
    CPingTracker& GetPingTracker() { return m_pingTracker; }
    CGameCore* GetGameCore() { return m_pGameCore; }
    CAccountInfo* GetCurrentAccount() { return &m_currentAccount; }
    CRestoreManager& GetRestoreManager() { return m_restoreManager; }
    CMvGraphicManager& GetGraphicManager() { return m_graphicManager; }

    // The event managers are created and deleted by the application object's
    // engine start and exit; none before.
    CEventManager* GetEventManager() { return m_pEventManager; }
    CServerEventManager* GetServerEventManager() { return m_pServerEventManager; }
    void SetEventManagers(CEventManager* events, CServerEventManager* serverEvents)
    {
        m_pEventManager = events;
        m_pServerEventManager = serverEvents;
    }

    void SetAsyncFileReads(BOOL on) { m_bAsyncFileReads = on; }
    BOOL IsAsyncFileReads() const { return m_bAsyncFileReads; }

    int GetSessionValueA() const { return m_nSessionValueA; }
    int GetSessionValueB() const { return m_nSessionValueB; }
    void SetSessionValueB(int v) { m_nSessionValueB = v; }

    // Login record.
    void ResetLoginState();
    void SetLoginState(int stage, int value) { m_loginState.m_nStage = stage; m_loginState.m_nValue = value; }
    int GetLoginStage() const { return m_loginState.m_nStage; }
    void PushPendingId(int id) { m_loginState.m_pendingIds.AddTail(id); }
    int PopPendingId(BOOL remove);
    void SetLoginFlag(int v) { m_loginState.m_nFlag = v; }
    int GetLoginFlag() const { return m_loginState.m_nFlag; }
    void SetLoginTextA(const wchar_t* text) { m_loginState.m_strTextA = text ? text : L""; }
    const CStringW& GetLoginTextA() const { return m_loginState.m_strTextA; }
    void SetLoginNumber(int v) { m_loginState.m_nNumber = v; }
    int GetLoginNumber() const { return m_loginState.m_nNumber; }
    void SetLoginTextB(const wchar_t* text) { m_loginState.m_strTextB = text ? text : L""; }
    const CStringW& GetLoginTextB() const { return m_loginState.m_strTextB; }
    void BeginPendingIds() { m_nSessionValueA = 1; m_loginState.m_nFlag = 0; }
    int TakeFirstPendingId() { m_loginState.m_nFlag = 0; return PopPendingId(TRUE); }
    int EndPendingIds()
    {
        int id = TakeFirstPendingId();
        m_nSessionValueA = 0;
        return id;
    }

    // Between sessions: the world state, the affair queue and the login record start over.
    void ResetSession();
    // Links a device object to the 3D device's list so it hears of lost and
    // reset devices.
    void RegisterDeviceObject(CDXDeviceMemory* object);

    // Queries on the current field.
    BOOL IsSeaField();
    BOOL IsPortField();
    BOOL IsLinerField();
    BOOL IsNewTownField();
    // An event script plays or a server event is active (each only with its manager).
    BOOL IsEventRunning();
    // FALSE at sea and in ports; elsewhere whether an event script plays.
    BOOL IsLandEventRunning();

    int GetCreationOption() { return 0; }
    int GetCodePageIndex() const;
    // The world scene id of a field of the kind and level byte.
    static int GetFieldSceneIdFor(int kind, int level);
    // The world scene id of the current field (14 without one).
    int GetFieldSceneId();
    // Character selection: the world position and the per-world state
    // cleared before the list is fetched; the position taken over after the
    // entry, and the world scene it names (15 sea, 20 port, ..., 14 land).
    void ResetWorldState();
    void UpdateWorldPosition();
    int GetWorldSceneId() { return GetFieldSceneId(); }
    // The text of the entry request: the machine id toward the login server
    // as 32 lower-case hex digits, empty when it cannot be made.
    void BuildEnterText(CString& out);
    // Set while a character made in this session waits to enter; the
    // character select scene clears it when it starts.
    void ClearNewCharacterMarker() { m_bNewCharacterMarker = FALSE; }
    BOOL HasNewCharacterMarker() const { return m_bNewCharacterMarker; }
    // Chooses and starts the music of the current field; the main scene's
    // update calls it every frame.
    void UpdateFieldMusic();
    // The scene the frame shows, NULL without a frame or scene.
    virtual CGameScene* GetCurrentScene();

    // Web pages of the product by the client's code page.
    CString GetHomePageUrl() const;
    CString GetInformationPageUrl() const;
    CString GetAccountPageUrl() const;
    CString GetPlayPageUrl() const;

private:
    class CSocketSink : public IMvSocketEvents
    {
    public:
        explicit CSocketSink(CMarivelBaseApp* app) : m_pApp(app) {}
        int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
        {
            m_pApp->CMMORPGBaseApp::OnSocketEvent(kind, category, sub, code, data);
            return 0;
        }

    private:
        CMarivelBaseApp* m_pApp;
    };

    enum { kPackedIndexCount = 5 };

    CPingTracker m_pingTracker;
    CMvSocket m_socket;
    CSocketSink m_socketSink;
    // The login, logout and user notice handlers reach the login state through it.
    CAppLoginAccountHost m_loginHost;
    BOOL m_bNewCharacterMarker = FALSE;
    CAccountInfo m_currentAccount;
    CGameCore* m_pGameCore;
    CRestoreManager m_restoreManager;
    CMvGraphicManager m_graphicManager;
    CMvTextureCreator m_textureCreators[2];
    CModelDataCreator m_modelCreator;
    CMotionDataCreator m_motionCreator;
    CClothSimDataCreator m_clothCreator;
    CEffectDataCreator m_effectCreator;
    CShipEffectPositionCreator m_shipEffectPositionCreator;
    IResourceCreator* m_registered[8];
    CPackageFileManagerList m_openPackages;
    CPackedFileDataManager m_packedIndexes[kPackedIndexCount];
    CCharaPartTables m_partTables;
    CSailDataTable m_sailData;
    BOOL m_bAsyncFileReads;
    CLoginState m_loginState;
    int m_nSessionValueA;
    int m_nSessionValueB;
    CEventManager* m_pEventManager;
    CServerEventManager* m_pServerEventManager;
    CAppModelResources m_modelResources;  // the models' way to the resources
    // Held for the game's later layers; nothing here reads them.
    int m_nReserved[3];
};

CMarivelBaseApp* GetMarivelBaseApp();

// The music of a land battle in an instance dungeon of the level byte (0: none).
DWORD GetInstanceBattleMusicId(BYTE level);
