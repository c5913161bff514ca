#include "platform/pch.h"

#include "LoginServerStandIn.h"

#include "data/MessageText.h"

BOOL CTermsStandIn::Load(const char* accountName, int, int entry)
{
    loadedEntries.push_back(entry);
    loadedAccount = accountName != NULL ? accountName : "";
    return loadable;
}

void CLoginServerStandIn::BeginLoginConnect()
{
    status = 1;
    lost = FALSE;
}

int CLoginServerStandIn::Connect(const char* host, int port, int mode)
{
    connects.push_back(SConnectCall{host != NULL ? host : "", port, mode});
    if (connectResult != 0)
        status = 2;
    return connectResult;
}

void CLoginServerStandIn::CloseLoginConnection()
{
    ++closes;
    if (status == 1 || status == 3)
        status = 0;
}

BOOL CLoginServerStandIn::IsLoginConnectionClosed()
{
    if (status == 1 || status == 3)
        return FALSE;
    status = 0;
    return TRUE;
}

void CLoginServerStandIn::GetLoginServerAddress(CString& host, int& port)
{
    host = "127.0.0.1";
    port = 9070;
}

void CLoginServerStandIn::GetAuthServerAddress(CString& host, CString& port)
{
    host = "127.0.0.1";
    port = "9071";
}

void CLoginServerStandIn::GetLoginErrorText(int kind, CStringW& out, int number)
{
    errorKinds.push_back(kind);
    out.Format(L"error %d (%d)", kind, number);
}

void CLoginServerStandIn::GetLoginRetryText(int kind, CStringW& out)
{
    retryKinds.push_back(kind);
    out.Format(L"retry %d", kind);
}

BOOL CLoginServerStandIn::SendTermsRecord(int record, DWORD first, DWORD serviceCode, DWORD kindCode, DWORD fourth,
                                          const char* accountName, DWORD last)
{
    if (!sendable)
        return FALSE;
    sent.push_back(SSentTermsRecord{record, first, serviceCode, kindCode, fourth, accountName != NULL ? accountName : "",
                                    last});
    return TRUE;
}

BOOL CLoginServerStandIn::SendWorldListRequest()
{
    if (!sendable)
        return FALSE;
    ++worldListRequests;
    return TRUE;
}

void CLoginServerStandIn::SetWorldServer(const char* host, int port)
{
    worldHost = host != NULL ? host : "";
    worldPort = port;
}

SLoginWorld MakeWorld(DWORD id, LPCWSTR name, DWORD state, int users, BOOL withKey, DWORD key)
{
    SLoginWorld world;
    world.valid = 1;
    world.worldId = id;
    world.name = name;
    world.host.Format("10.0.0.%u", id);
    world.port = 7000 + id;
    world.sortKey = withKey ? key : static_cast<DWORD>(-1) - id;
    world.state = state;
    world.users = users;
    return world;
}

#include "login/scenes/PrepareScene.h"
#include "platform/seams/GameClock.h"

void LoginServerSceneTest::SetUp()
{
    LoginTest::SetUp();
    SetManualClock(&m_clock);
    SetLoginSceneHost(&m_host);
}

void LoginServerSceneTest::TearDown()
{
    if (m_pScene != NULL)
        m_pScene->Destroy();
    m_pScene = NULL;
    SetManualClock(NULL);
    SetLoginSceneHost(NULL);
    LoginTest::TearDown();
}

BOOL LoginServerSceneTest::RequestScene(CGameScene*, BOOL flag, int sceneId, int)
{
    if (!flag)
        m_requested.push_back(sceneId);
    return TRUE;
}

BOOL LoginServerSceneTest::Start(CPrepareScene* scene)
{
    m_pScene = scene;
    scene->SetHost(this);
    if (!scene->Create(m_device, &m_frame, 0))
        return FALSE;
    scene->Enter(0);
    return TRUE;
}

void LoginServerSceneTest::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        m_pScene->Update(0.016f);
}

std::wstring LoginServerSceneTest::SceneMessage()
{
    CMessageSceneWindow& box = m_pScene->GetSceneMessageBox();
    return box.IsCreated() ? std::wstring(static_cast<LPCWSTR>(box.GetText())) : std::wstring();
}

void LoginServerSceneTest::CloseSceneMessage() { m_pScene->GetSceneMessageBox().Close(0); }
