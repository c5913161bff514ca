// The contract between a scene and the frame that drives it. The frame owns
// the current scene, feeds it the elapsed time, the drawing pass and raw
// input, and switches scenes between frames: a scene never switches itself,
// it asks by scene id and one parameter.
#pragma once

class C3DDevice;
class CGameMainFrame;
class CGameScene;

// What a scene asks of the frame that drives it. The frame is built above the
// scenes, so it implements this interface and hands itself to every scene it
// creates.
class ISceneHost
{
public:
    virtual ~ISceneHost() {}
    // A flag of TRUE refuses the request.
    virtual BOOL RequestScene(CGameScene* requester, BOOL flag, int sceneId, int param) = 0;
};

class CGameScene : public CObject
{
    DECLARE_DYNCREATE(CGameScene)

public:
    CGameScene();
    virtual ~CGameScene();

    virtual BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param);
    // Deletes the scene.
    virtual BOOL Destroy();
    virtual void Enter(int param);
    virtual void Leave();
    virtual BOOL Update(float seconds);
    // PreRender, RenderScene, PostRender.
    virtual BOOL Render(C3DDevice* device);
    virtual BOOL PreRender(C3DDevice* device);
    virtual BOOL RenderScene(C3DDevice* device);
    virtual BOOL PostRender(C3DDevice* device);
    // A flag of TRUE refuses the request.
    virtual BOOL RequestChange(BOOL flag, int sceneId, int param);

    // Input; FALSE leaves the message to the frame's default processing.
    virtual BOOL OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual BOOL OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual BOOL OnLButtonDown(UINT flags, POINT point);
    virtual BOOL OnLButtonUp(UINT flags, POINT point);
    virtual BOOL OnLButtonDblClk(UINT flags, POINT point);
    virtual BOOL OnMButtonDown(UINT flags, POINT point);
    virtual BOOL OnMButtonUp(UINT flags, POINT point);
    virtual BOOL OnMButtonDblClk(UINT flags, POINT point);
    virtual BOOL OnRButtonDown(UINT flags, POINT point);
    virtual BOOL OnRButtonUp(UINT flags, POINT point);
    virtual BOOL OnRButtonDblClk(UINT flags, POINT point);
    virtual BOOL OnMouseMove(UINT flags, POINT point);
    virtual BOOL OnMouseWheel(UINT flags, short delta, POINT point);
    virtual void OnActivateApp(BOOL active);
    virtual void OnReleaseCapture();
    virtual void OnWindowModeChanged(int first, int second);

    CGameMainFrame* GetFrame() const { return m_pFrame; }
    // The frame creating the scene sets itself as the host before Create.
    void SetHost(ISceneHost* host) { m_pHost = host; }
    // The usual way a scene asks for the next one.
    BOOL RequestSceneChange(int sceneId, int param) { return RequestChange(FALSE, sceneId, param); }

protected:
    CGameMainFrame* m_pFrame;
    ISceneHost* m_pHost;
};
