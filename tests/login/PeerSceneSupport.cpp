#include "PeerSceneSupport.h"

#include <iphlpapi.h>

#include "app/AppCharaSelectHost.h"
#include "app/AppLoginSceneHost.h"
#include "app/SceneLayerHost.h"
#include "app/settings/ScreenFade.h"
#include "login/scenes/LoginSceneHost.h"
#include "login/scenes/PrepareScene.h"
#include "login/select/CharaSelectData.h"
#include "login/select/CharaSelectHost.h"
#include "platform/seams/GameClock.h"
#include "protocol/MvSocket.h"
#include "ui/GraphicManager.h"
#include "world/scene/SceneLayer.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/WorldNames.h"

namespace {

const float kFrameSeconds = 0.016f;

// The frame's application whose login server is this machine's own adapter,
// so that the machine id of the entry request can be made.
class CPeerSceneApp : public CFrameTestApp
{
public:
    CPeerSceneApp() : m_host(PeerSceneTest::OwnAddress()) {}
    const char* GetLoginServerHost() override { return m_host.c_str(); }

private:
    std::string m_host;
};

}  // namespace

std::string PeerSceneTest::OwnAddress()
{
    ULONG size = 0;
    if (GetAdaptersInfo(NULL, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return "";
    std::vector<BYTE> storage(size);
    IP_ADAPTER_INFO* list = reinterpret_cast<IP_ADAPTER_INFO*>(storage.data());
    if (GetAdaptersInfo(list, &size) != NO_ERROR)
        return "";
    return list->IpAddressList.IpAddress.String;
}

void PeerSceneTest::SetUp()
{
    LoginTest::SetUp();
    if (HasFatalFailure())
        return;
    // The frame's application again, with a login server the machine id can
    // be made toward.
    m_app.reset();
    m_app.reset(new CPeerSceneApp);
    SetSceneLayerHost(GetAppSceneLayerHost());
    ASSERT_TRUE(Graphics().LoadCommonGraphics()) << "the login tree's common graphics are missing";
    // Without the peer these tests cannot run: that is a failure, not a skip.
    ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
    ASSERT_TRUE(m_peer.Command("reset"));
    ASSERT_NE(0u, GameServerPort()) << "no game_server port in the peer's ready file";
    m_transcriptStart = Transcript().size();
    SetManualClock(&m_clock);
    SetLoginSceneHost(GetAppLoginSceneHost());
    SetCharaSelectHost(GetAppCharaSelectHost());
    GetAppCharaSelectHost()->SetCreationPermission(1);
    m_pPreviousOpener = SetUrlOpener(&m_urls);
    GetCharaSelectData().Reset();
    GetWorldNameTable().Reset();
    GetScreenFade().Create(kLoginScreenWidth, kLoginScreenHeight);
    GetScreenFade().ResetClear();
    ASSERT_TRUE(Socket().Init());
    App().SetWorldServer("127.0.0.1", static_cast<int>(GameServerPort()));
    App().SetAccessToken("AT1");
    App().SetRefreshToken("RT1");
}

void PeerSceneTest::TearDown()
{
    if (m_pScene != NULL)
        m_pScene->Destroy();
    m_pScene = NULL;
    if (m_app)
        Socket().Close();
    GetScreenFade().Release();
    SetUrlOpener(m_pPreviousOpener);
    SetManualClock(NULL);
    SetLoginSceneHost(NULL);
    SetCharaSelectHost(NULL);
    GetCharaSelectData().Reset();
    LoginTest::TearDown();
}

CMvSocket& PeerSceneTest::Socket() { return App().GetGameSocket(); }

unsigned PeerSceneTest::GameServerPort()
{
    const char* ready = getenv("MRV_PEER_READY");
    if (ready == NULL || *ready == 0)
        return 0;
    return ReadyNumber(ReadHostFile(ready), "game_server");
}

bool PeerSceneTest::Next(const std::string& settings) { return m_peer.Command("next " + settings); }

BOOL PeerSceneTest::RequestScene(CGameScene*, BOOL flag, int sceneId, int)
{
    if (!flag)
        m_requested.push_back(sceneId);
    return TRUE;
}

BOOL PeerSceneTest::Start(CPrepareScene* scene)
{
    m_pScene = scene;
    scene->SetHost(this);
    if (!scene->Create(m_device, &m_frame, 0))
        return FALSE;
    scene->Enter(0);
    return TRUE;
}

void PeerSceneTest::Frame()
{
    // The application's network step: what the frame queued goes out, what
    // arrived is handled.
    Socket().FlushQueue();
    Socket().Run(1);
    Sleep(1);
    SFadeFrame fade = {kLoginScreenWidth, kLoginScreenHeight, kFrameSeconds, 0, FALSE};
    GetScreenFade().Update(fade);
    m_pScene->Update(kFrameSeconds);
}

void PeerSceneTest::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        Frame();
}

bool PeerSceneTest::FramesUntil(const std::function<bool()>& done, int frames)
{
    for (int i = 0; i < frames; ++i) {
        if (done())
            return true;
        Frame();
    }
    return done();
}

std::wstring PeerSceneTest::SceneMessage()
{
    CMessageSceneWindow& box = m_pScene->GetSceneMessageBox();
    return box.IsCreated() ? std::wstring(static_cast<LPCWSTR>(box.GetText())) : std::wstring();
}

std::string PeerSceneTest::Transcript()
{
    const char* ready = getenv("MRV_PEER_READY");
    if (ready == NULL)
        return std::string();
    const std::string all = ReadHostFile(ReadyText(ReadHostFile(ready), "transcript"));
    return all.size() >= m_transcriptStart ? all.substr(m_transcriptStart) : all;
}

std::vector<std::string> PeerSceneTest::TranscriptLines(const std::vector<std::string>& parts)
{
    std::vector<std::string> out;
    const std::string text = Transcript();
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        if (all)
            out.push_back(line);
        begin = end + 1;
    }
    return out;
}

BOOL PeerSceneTest::IsConnected() { return Socket().GetState() == CVceSocket::kStateConnected; }
