// The world login and character select scenes on the application's own
// hosts, its game socket and the test peer's game server: frames run one by
// one on a manual clock, each after a pass of the socket, with the screen
// fade stepped as the frame steps it; the scenes asked for, the pages opened
// and the peer's transcript of this test are kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "LoginTestSupport.h"
#include "app/GameMainFrame.h"
#include "tests/net/PeerControl.h"
#include "ui/UrlOpener.h"
#include "world/scene/GameScene.h"

class CPrepareScene;
class CMvSocket;

class CUrlRecorder : public IUrlOpener
{
public:
    void OpenUrl(const char* address) override { urls.push_back(address != NULL ? address : ""); }
    std::vector<std::string> urls;
};

class PeerSceneTest : public LoginTest, public ISceneHost
{
public:
    void SetUp() override;
    void TearDown() override;
    BOOL RequestScene(CGameScene*, BOOL flag, int sceneId, int) override;

    CFrameTestApp& App() { return *m_app; }
    CMvSocket& Socket();
    // The peer's game server port; 0 when the ready file has none.
    unsigned GameServerPort();
    // The connection's switches for the next connections (until reset).
    bool Next(const std::string& settings);
    // Creates and enters the scene (owned by the fixture).
    BOOL Start(CPrepareScene* scene);
    void Frame();
    void Frames(int n);
    // Frames until done() holds; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int frames = 3000);
    void Advance(DWORD ms) { m_clock += ms; }
    // The text of the scene's message box, of its confirm box, empty when none.
    std::wstring SceneMessage();
    // The peer's JSON-lines transcript written since the test began.
    std::string Transcript();
    // The transcript lines of this test that hold every one of the parts.
    std::vector<std::string> TranscriptLines(const std::vector<std::string>& parts);
    BOOL IsConnected();
    // An address of this machine's first adapter ("" when there is none): the
    // machine id is made toward it.
    static std::string OwnAddress();

    CGameMainFrame m_frame;
    CPeerControl m_peer;
    CUrlRecorder m_urls;
    std::vector<int> m_requested;
    CPrepareScene* m_pScene = NULL;
    volatile DWORD m_clock = 100000;
    size_t m_transcriptStart = 0;

private:
    IUrlOpener* m_pPreviousOpener = NULL;
};
