// The scene bases of this game. CBaseScene is what the main frame draws and
// feeds input to; CPrepareScene is the base of every scene the player sees
// before the world (movies, login, selection).
#pragma once

#include "world/scene/GameScene.h"

class CBaseScene : public CGameScene
{
    DECLARE_DYNCREATE(CBaseScene)

public:
    CBaseScene();
    virtual ~CBaseScene();

    virtual BOOL PreRender(C3DDevice* device);
    // Sets up the frame of the scene before its Render.
    virtual BOOL BeginRender(C3DDevice* device);
    virtual void OnWindowModeChanged(int width, int height);
    virtual void OnReleaseCapture();

    // The frame draws the scene with every interface layer while set (the
    // default); with it clear, only the scene itself when m_bRenderPlain is
    // set, else only the windows.
    BOOL m_bRenderFull;
    BOOL m_bRenderPlain;
};

class CPrepareScene : public CBaseScene
{
    DECLARE_DYNCREATE(CPrepareScene)

public:
    CPrepareScene();
    virtual ~CPrepareScene();
};
