#include "app/MarivelBaseApp.h"

#include "app/AppCardGameHost.h"
#include "app/GameMainFrame.h"
#include "app/AppMainSceneHost.h"
#include "app/SceneLayerHost.h"
#include "scenes/base/MainSceneHost.h"
#include "app/scenes/GameScenes.h"
#include "engine/File.h"
#include "environment/sky/SkyController.h"
#include "net/NetDigests.h"
#include "platform/seams/GameClock.h"
#include "sound/SoundManager.h"
#include "ui/CardGameRegistry.h"
#include "world/GameCore.h"
#include "scenes/records/ItemAppearanceTable.h"
#include "world/OutlineCache.h"
#include "world/affairs/AffairStack.h"
#include "world/scene/SceneLayer.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "scenes/base/OceanEnvironment.h"
#include "world/services/SceneServices.h"
#include "scenes/base/WarningMessageStore.h"
#include "scenes/base/WorldNames.h"

IMPLEMENT_DYNAMIC(CMarivelBaseApp, CMMORPGBaseApp)

namespace
{
// Set when the warning scene has been handed out; it is shown once per run.
bool s_warningSceneShown = false;
// The machine id's length in hex digits.
const size_t kMachineIdDigits = 32;

struct SPackedIndexRow
{
    const char* file;
    int topByte;
    int error;
};

// The packed indexes in load order, the top byte of the ids each one holds
// and the start code its failure reports.
const SPackedIndexRow kPackedIndexes[] = {
    {"0001/0000.tbl", 0, 0x10000001},
    {"0001/0001.tbl", 3, 0x10000002},
    {"0001/0002.tbl", 2, 0x10000003},
    {"0010/0000/10000000.tbl", 4, 0x10000004},
    {"0001/fi0000.tbl", 5, 0x10000008},
};

uint32_t PingClock() { return static_cast<uint32_t>(GameTimeMs()); }

// The product's web pages by client code page; the last row serves every
// other code page.
struct SWebPageRow
{
    int codePage;
    const char* home;
    const char* information;
    const char* account;
    const char* play;
};

const SWebPageRow kWebPages[] = {
    {932, "https://www.marivel.example/jp/", "https://www.marivel.example/jp/information/",
     "https://www.marivel.example/jp/net/procedure/account/", "https://www.marivel.example/jp/mrv/procedure/index.htm"},
    {936, "https://www.marivel.example/cn/", "https://www.marivel.example/cn/information/",
     "https://www.marivel.example/cn/net/procedure/account/", "https://www.marivel.example/cn/"},
    {949, "https://www.marivel.example/kr/", "https://www.marivel.example/kr/cashshop/charge",
     "https://www.marivel.example/kr/net/procedure/account/", "https://www.marivel.example/kr/net/procedure/play/"},
    {950, "https://www.marivel.example/tw/", "https://www.marivel.example/tw/information/",
     "https://www.marivel.example/tw/net/procedure/account/", "https://www.marivel.example/tw/net/procedure/play/"},
    {1252, "https://www.marivel.example/en/", "https://www.marivel.example/en/information/",
     "https://www.marivel.example/en/net/procedure/account/", "https://www.marivel.example/en/"},
    {0, "https://www.marivel.example/", "https://www.marivel.example/information/",
     "https://www.marivel.example/net/procedure/account/", "https://www.marivel.example/"},
};

const SWebPageRow& WebPagesOf(int codePage)
{
    const int count = (int)(sizeof(kWebPages) / sizeof(kWebPages[0]));
    for (int i = 0; i < count - 1; ++i)
        if (kWebPages[i].codePage == codePage)
            return kWebPages[i];
    return kWebPages[count - 1];
}

const DWORD kMusicFadeMs = 3000;
const DWORD kNoLinerMusic = 115;
const int kDeckMusic = 60;
const int kLandBattleMusic = 27;
}  // namespace

DWORD GetInstanceBattleMusicId(BYTE level)
{
    CGameCore* core = GetGameCore();
    if (core != NULL && core->GetInstanceDungeon().m_mode == 1)
        return 59;
    switch (level) {
    case 2: case 3: return 57;
    case 4: case 5: return 58;
    default: return 0;
    }
}

void CLoginState::Reset()
{
    m_nStage = 1;
    m_nValue = 0;
    m_pendingIds.RemoveAll();
    m_nFlag = 0;
    m_strTextA.Empty();
    m_nNumber = 0;
    m_strTextB.Empty();
    m_strTextC.Empty();
}

CMarivelBaseApp* GetMarivelBaseApp()
{
    CWinApp* app = AfxGetApp();
    return app != NULL && app->IsKindOf(RUNTIME_CLASS(CMarivelBaseApp)) ? static_cast<CMarivelBaseApp*>(app) : NULL;
}

CMarivelBaseApp::CMarivelBaseApp(LPCTSTR lpszAppName)
    : CMMORPGBaseApp(lpszAppName), m_socketSink(this), m_loginHost(this), m_currentAccount(0), m_pGameCore(NULL),
      m_bAsyncFileReads(TRUE), m_nSessionValueA(0), m_nSessionValueB(0), m_pEventManager(NULL),
      m_pServerEventManager(NULL), m_modelResources(this)
{
    // The character models read the part tables and reach the resources here.
    SetCharaPartTables(&m_partTables);
    SetModelResources(&m_modelResources);
    // The sun, the moon, the stars, the clouds and the ocean load their
    // textures through it.
    SetSkyTextureCreator(&m_textureCreators[0]);
    CMvOceanEnvironment::SetOceanTextureCreator(&m_textureCreators[0]);
    m_pingTracker.SetClock(PingClock);
    m_pingTracker.Reset();
    SetSceneLayerHost(GetAppSceneLayerHost());
    SetMainSceneHost(GetAppMainSceneHost());
    GetCardGameRegistry().SetHost(GetAppCardGameHost());
    m_socket.SetEventSink(&m_socketSink);
    m_socket.SetPingTracker(&m_pingTracker);
    m_socket.SetOutlineStore(&GetGameOutlineStore());
    SetLoginAccountHost(&m_loginHost);
    ZeroMemory(m_registered, sizeof(m_registered));
    m_pGameCore = new CGameCore;
    m_pGameCore->SetGameSocket(&m_socket);
    m_pGameCore->SetItemAppearances(&GetItemAppearanceTable());
    ResetLoginState();
    m_pEventManager = NULL;
    m_pServerEventManager = NULL;
    ZeroMemory(m_nReserved, sizeof(m_nReserved));
}

CMarivelBaseApp::~CMarivelBaseApp()
{
    if (GetCharaPartTables() == &m_partTables)
        SetCharaPartTables(NULL);
    if (GetModelResources() == &m_modelResources)
        SetModelResources(NULL);
    if (GetSkyTextureCreator() == &m_textureCreators[0])
        SetSkyTextureCreator(NULL);
    if (CMvOceanEnvironment::GetOceanTextureCreator() == &m_textureCreators[0])
        CMvOceanEnvironment::SetOceanTextureCreator(NULL);
    m_socket.SetEventSink(NULL);
    m_socket.SetOutlineStore(NULL);
    if (GetLoginAccountHost() == &m_loginHost)
        SetLoginAccountHost(NULL);
    delete m_pGameCore;
}

CRuntimeClass* CMarivelBaseApp::GetSceneClass(int sceneId)
{
    switch (sceneId) {
    case 1: return RUNTIME_CLASS(CLogoMovieScene);
    case 2: return RUNTIME_CLASS(COpeningMovieScene);
    case 3: return RUNTIME_CLASS(CStartScene);
    case 4:
        if (!s_warningSceneShown) {
            s_warningSceneShown = true;
            return RUNTIME_CLASS(CKoreaWarningScene);
        }
        return RUNTIME_CLASS(CStartSelectScene);
    case 5: return RUNTIME_CLASS(CStartSelectScene);
    case 6: return RUNTIME_CLASS(CStartInfoScene);
    case 7: return RUNTIME_CLASS(CAuthScene);
    case 8: return RUNTIME_CLASS(CAccountGetScene);
    case 9: return RUNTIME_CLASS(CLicenseScene);
    case 10: return RUNTIME_CLASS(CAccountSelectScene);
    case 11: return RUNTIME_CLASS(CWorldSelectScene);
    case 12: return RUNTIME_CLASS(CLoginWorldScene);
    case 13: return RUNTIME_CLASS(CCharaSelectScene);
    case 14: return RUNTIME_CLASS(CRealTimeLandScene);
    case 15: return RUNTIME_CLASS(CSeaScene);
    case 16: return RUNTIME_CLASS(CBuildingScene);
    case 17: return RUNTIME_CLASS(CHomeScene);
    case 18: return RUNTIME_CLASS(CLinerScene);
    case 19: return RUNTIME_CLASS(CInstanceDungeonScene);
    case 20: return RUNTIME_CLASS(CRealTimePortScene);
    case 21: return RUNTIME_CLASS(CDeckScene);
    case 22: return RUNTIME_CLASS(CNewTownScene);
    case 23: return RUNTIME_CLASS(CArenaScene);
    case 24: return RUNTIME_CLASS(CHomeScene);
    case 25: return RUNTIME_CLASS(CEndLogoScene);
    case 26: return RUNTIME_CLASS(CCreditMovieScene);
    case 27: return RUNTIME_CLASS(CEndConnectScene);
    case 28: return RUNTIME_CLASS(CErrorScene);
    default: return NULL;
    }
}

void CMarivelBaseApp::OnGameMessage(int kind, int category, int a, int b, void* c)
{
    const SMessageHandlerRow* row = FindMessageHandler(category);
    if (row == NULL)
        return;
    SGameMessageRecord record = {kind, category, a, b, c};
    HandleGameMessage(*row, &record);
}

void CMarivelBaseApp::ResetLoginState()
{
    m_loginState.Reset();
    m_nSessionValueA = 0;
    m_nSessionValueB = 0;
}

int CMarivelBaseApp::PopPendingId(BOOL remove)
{
    if (m_loginState.m_pendingIds.IsEmpty())
        return 0;
    return remove ? m_loginState.m_pendingIds.RemoveHead() : m_loginState.m_pendingIds.GetHead();
}

int CMarivelBaseApp::GetCodePageIndex() const
{
    switch (GetCodePage()) {
    case 932: return 0;
    case 949: return 1;
    case 950: return 2;
    case 936: return 3;
    default: return 4;
    }
}

int CMarivelBaseApp::GetFieldSceneIdFor(int kind, int level)
{
    switch (kind) {
    case 0: case 13: case 21: case 24: return 15;
    case 6: case 7: case 8: case 17: case 19: case 23: return 20;
    case 2: case 9: case 10: case 14: return 16;
    case 12: case 15: return 18;
    case 18: return 21;
    case 20: return 23;
    case 11:
        if (level < 2) return 17;
        if (level <= 5) return 19;
        if (level == 6) return 22;
        if (level == 7) return 24;
        return 14;
    default: return 14;
    }
}

int CMarivelBaseApp::GetFieldSceneId()
{
    CMvField* field = m_pGameCore != NULL ? m_pGameCore->GetMap().GetCurrentField() : NULL;
    if (field == NULL)
        return 14;
    return GetFieldSceneIdFor(static_cast<int>(field->GetKind()), field->m_fieldMode);
}

void CMarivelBaseApp::ResetWorldState()
{
    if (m_pGameCore != NULL) {
        m_pGameCore->SetCurrentFieldNumber(0);
        m_pGameCore->GetMap().SetCurrentField(0);
    }
    GetWorldNameTable().Reset();
}

void CMarivelBaseApp::UpdateWorldPosition()
{
    if (m_pGameCore != NULL)
        m_pGameCore->GetMap().SetCurrentField(static_cast<DWORD>(m_pGameCore->GetCurrentFieldNumber()));
}

void CMarivelBaseApp::BuildEnterText(CString& out)
{
    out.Empty();
    const char* host = GetLoginServerHost();
    if (host == NULL || *host == '\0')
        return;
    unsigned long address = ::inet_addr(host);
    if (address == INADDR_NONE) {
        const hostent* found = ::gethostbyname(host);
        if (found == NULL || found->h_addrtype != AF_INET || found->h_length != 4 || found->h_addr_list[0] == NULL)
            return;
        memcpy(&address, found->h_addr_list[0], 4);
    }
    char id[64] = {};
    if (::GetMachineId(static_cast<uint32_t>(address), id) != 0 || strlen(id) != kMachineIdDigits)
        return;
    out = id;
}

BOOL CMarivelBaseApp::GetPackedFileLocation(UINT id, CString& package, DWORD& offset)
{
    const int top = static_cast<int>(id >> 24);
    for (int i = 0; i < kPackedIndexCount; ++i) {
        if (kPackedIndexes[i].topByte != top)
            continue;
        CString name;
        if (!m_packedIndexes[i].Find(static_cast<DWORD>(id), offset, name))
            return FALSE;
        MakeModulePath(name, package);
        return TRUE;
    }
    return FALSE;
}

BOOL CMarivelBaseApp::LoadGameData(int* error)
{
    for (int i = 0; i < kPackedIndexCount; ++i) {
        CString path;
        MakeModulePath(kPackedIndexes[i].file, path);
        int result = 0;
        if (!m_packedIndexes[i].LoadIndex(path, NULL, FALSE, TRUE, &result)) {
            if (error != NULL)
                *error = kPackedIndexes[i].error;
            return FALSE;
        }
    }
    int code = 0;
    if (!LoadCharaPartTables())
        code = 0x10000005;
    else if (!LoadSailData())
        code = 0x10000006;
    else if (m_pGameCore == NULL || !m_pGameCore->Load())
        code = 0x10000007;
    if (code != 0 && error != NULL)
        *error = code;
    return code == 0;
}

IFile* CMarivelBaseApp::OpenPackedFile(UINT id, CPackedDataHandle& entry)
{
    CString path;
    DWORD offset = 0;
    if (!GetPackedFileLocation(id, path, offset))
        return NULL;
    CPackageFileManager* package = m_openPackages.FindByPath(path);
    if (package == NULL) {
        // One package is kept open at a time.
        m_openPackages.RemoveAll();
        package = new CPackageFileManager(0);
        if (!package->Open(path)) {
            delete package;
            return NULL;
        }
        m_openPackages.AddTail(package);
    }
    if (!package->ReadEntry(offset, entry) || entry.m_pBlock == NULL || entry.m_dwSize == 0)
        return NULL;
    return new CWinMemFile(entry.m_pBlock, entry.m_dwSize, FALSE);
}

IFile* CMarivelBaseApp::OpenFile(UINT id)
{
    CPackedDataHandle entry;
    IFile* inPlace = OpenPackedFile(id, entry);
    if (inPlace == NULL)
        return NULL;
    // The entry is let go of when this returns: the file keeps its own copy so
    // that it stays readable however long the caller holds it.
    DWORD size = entry.m_dwSize;
    void* copy = ::HeapAlloc(::GetProcessHeap(), 0, size);
    IFile* file = NULL;
    if (copy != NULL) {
        memcpy(copy, entry.m_pBlock, size);
        file = new CWinMemFile(copy, size, TRUE);
    }
    static_cast<CWinMemFile*>(inPlace)->Detach();
    delete inPlace;
    return file;
}

void CMarivelBaseApp::CloseFile(IFile* file)
{
    if (file == NULL)
        return;
    file->Close();
    delete file;
}

void CMarivelBaseApp::RequestFile(UINT id, IFileRequest* requester)
{
    if (requester == NULL)
        return;
    if (m_bAsyncFileReads) {
        // A request nobody wants any more still ends with its one OnFinish.
        if (requester->IsCancelled(id)) {
            requester->OnFinish(id);
            return;
        }
        if (QueueFileRead(id, requester))
            return;
        requester->OnFileError(id, 1);
        requester->OnFinish(id);
        return;
    }
    if (requester->IsCancelled(id)) {
        requester->OnFinish(id);
        return;
    }
    {
        CPackedDataHandle entry;
        IFile* file = OpenPackedFile(id, entry);
        if (file == NULL) {
            requester->OnFileError(id, 1);
        } else {
            CRefBuffer buffer;
            if (requester->ReadFile(id, file, &buffer))
                requester->OnFileLoaded(id, &buffer);
            else
                requester->OnFileError(id, 1);
            static_cast<CWinMemFile*>(file)->Detach();
            CloseFile(file);
        }
    }
    requester->OnFinish(id);
}

BOOL CMarivelBaseApp::RegisterResourceCreators()
{
    C3DDevice* device = &GetDevice();
    m_textureCreators[0].SetDevice(device);
    m_textureCreators[1].SetDevice(device);
    m_modelCreator.SetDevice(device);
    m_clothCreator.m_clothCreator.SetDevice(device);
    m_clothCreator.m_collisionCreator.SetDevice(device);
    struct Row
    {
        int kind;
        IResourceCreator* creator;
    };
    const Row rows[] = {
        {0, &m_textureCreators[0]}, {7, &m_textureCreators[0]}, {1, &m_modelCreator}, {2, &m_motionCreator},
        {3, &m_clothCreator},       {4, &m_effectCreator},      {5, &m_shipEffectPositionCreator},
    };
    for (const Row& row : rows) {
        GetResourceManager().SetCreator(static_cast<UINT>(row.kind), row.creator);
        m_registered[row.kind] = row.creator;
    }
    return TRUE;
}

void CMarivelBaseApp::ResetSession()
{
    if (m_pGameCore != NULL)
        m_pGameCore->Reset();
    GetAffairStack().ClearAffairs();
    ResetLoginState();
}

void CMarivelBaseApp::RegisterDeviceObject(CDXDeviceMemory* object)
{
    if (object != NULL)
        GetDevice().AddDeviceObject(object);
}

namespace
{
BOOL KindIsOneOf(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return TRUE;
    return FALSE;
}
}  // namespace

BOOL CMarivelBaseApp::IsSeaField()
{
    CMvField* field = m_pGameCore != NULL ? m_pGameCore->GetMap().GetCurrentField() : NULL;
    return field != NULL && KindIsOneOf((int)field->GetKind(), {0, 13, 21, 24});
}

BOOL CMarivelBaseApp::IsPortField()
{
    CMvField* field = m_pGameCore != NULL ? m_pGameCore->GetMap().GetCurrentField() : NULL;
    return field != NULL && KindIsOneOf((int)field->GetKind(), {6, 7, 8, 17, 19, 23});
}

BOOL CMarivelBaseApp::IsLinerField()
{
    CMvField* field = m_pGameCore != NULL ? m_pGameCore->GetMap().GetCurrentField() : NULL;
    return field != NULL && KindIsOneOf((int)field->GetKind(), {12, 15});
}

BOOL CMarivelBaseApp::IsNewTownField()
{
    CMvField* field = m_pGameCore != NULL ? m_pGameCore->GetMap().GetCurrentField() : NULL;
    return field != NULL && field->GetKind() == 11 && field->m_fieldMode == 6;
}

BOOL CMarivelBaseApp::IsEventRunning()
{
    if (m_pEventManager != NULL && m_pEventManager->IsPlaying())
        return TRUE;
    return m_pServerEventManager != NULL && m_pServerEventManager->IsActive();
}

BOOL CMarivelBaseApp::IsLandEventRunning()
{
    CMvField* field = m_pGameCore != NULL ? m_pGameCore->GetMap().GetCurrentField() : NULL;
    if ((field != NULL && field->GetKind() == 0) || IsPortField())
        return FALSE;
    return m_pEventManager != NULL && m_pEventManager->IsPlaying();
}

C3DResource* CMarivelBaseApp::AcquireEffectData(UINT id, int unused)
{
    (void)unused;
    return AcquireEffect(id);
}

CGameScene* CMarivelBaseApp::GetCurrentScene()
{
    CWnd* wnd = m_pMainWnd;
    if (wnd == NULL || !wnd->IsKindOf(RUNTIME_CLASS(CGameMainFrame)))
        return NULL;
    return static_cast<CGameMainFrame*>(wnd)->GetScene();
}

void CMarivelBaseApp::UpdateFieldMusic()
{
    CGameScene* scene = GetCurrentScene();
    if (scene == NULL || !scene->IsKindOf(RUNTIME_CLASS(CMainScene)) || m_pGameCore == NULL)
        return;
    if (m_pEventManager != NULL && m_pEventManager->IsPlaying() && m_pEventManager->HasSecondEvent())
        return;
    if (m_pServerEventManager != NULL && m_pServerEventManager->IsActive())
        return;
    COperationManager& panels = GetOperationManager();
    if (panels.HasPart(1) && panels.GetPartState(1) != 0)
        return;

    CGameCore& core = *m_pGameCore;
    CMvCharacter& player = core.GetPlayer();
    // The field's music waits for the player's own land or sea extra.
    if (!player.IsBlockPresent(kDataLandExtra) && !player.IsBlockPresent(kDataSeaExtra))
        return;
    CSoundManager& sound = GetSoundManager();
    CMvMap& map = core.GetMap();

    const DWORD track = core.GetNaviInfo().GetPhonographTrack();
    if (track > 0) {
        sound.PlayBgmFadeIn((int)track, 1.0f);
        return;
    }
    const CSeaBattleInfo& seaBattle = core.GetSeaBattle();
    if (seaBattle.IsInBattle() && seaBattle.GetBattleType() != 8) {
        sound.PlayBgmFadeIn(seaBattle.m_musicId, 1.0f);
        return;
    }
    if (map.IsFieldKind18()) {
        sound.PlayBgm(kDeckMusic, 1.0f);
        return;
    }
    if (player.IsInLandBattle() && core.GetLandBattle().m_bRunning) {
        const BYTE level = map.GetFieldMode();
        if (map.GetFieldKind() == 11 && level >= 2 && level <= 5)
            sound.PlayBgmFadeIn((int)GetInstanceBattleMusicId(level), 1.0f);
        else
            sound.PlayBgmFadeIn(kLandBattleMusic, 1.0f);
        return;
    }
    if (map.IsFieldKind12() || map.IsFieldKind15()) {
        const DWORD music = map.IsFieldKind12() ? core.GetLinerMusicId() : core.GetKind15MusicId();
        if (music == kNoLinerMusic)
            sound.StopBgm(kMusicFadeMs);
        else
            sound.PlayBgmFadeIn((int)music, map.GetFieldBgmVolume());
        return;
    }
    const int mode = core.GetPlayerRecord().GetMode();
    if ((DWORD)map.GetCurrentFieldId() != CMvMap::kSpecialFieldId && (mode == 4 || mode == 5)) {
        sound.StopBgm(kMusicFadeMs);
        return;
    }
    map.PlayFieldBgm();
}

CString CMarivelBaseApp::GetHomePageUrl() const { return WebPagesOf(GetCodePage()).home; }
CString CMarivelBaseApp::GetInformationPageUrl() const { return WebPagesOf(GetCodePage()).information; }
CString CMarivelBaseApp::GetAccountPageUrl() const { return WebPagesOf(GetCodePage()).account; }
CString CMarivelBaseApp::GetPlayPageUrl() const { return WebPagesOf(GetCodePage()).play; }

void CMarivelBaseApp::OnConnectionError(int reason)
{
    CMMORPGBaseApp::OnConnectionError(reason);
    // A close the client made over a refused record carries the record's
    // code in the high word: that is not a lost connection.
    if (GetMainScene() != NULL && (reason >> 16) == 0)
        GetWarningMessageStore().SetFatalWarningCodes(2, reason);
}
