// The game's scenes as the frame creates them by id: the scenes before the
// world on the prepare scene, the in-world scenes on the main scene, the
// closing scenes on the base scene. Each is a plain scene until its own
// behaviour is written.
#pragma once

#include "login/scenes/CharaSelectScene.h"
#include "login/scenes/KoreaWarningScene.h"
#include "login/scenes/MovieScenes.h"
#include "login/scenes/LicenseScene.h"
#include "login/scenes/LoginWorldScene.h"
#include "login/scenes/PrepareScene.h"
#include "login/scenes/StartInfoScene.h"
#include "login/scenes/StartScene.h"
#include "login/scenes/StartSelectScene.h"
#include "login/scenes/WorldSelectScene.h"
#include "scenes/base/EndScenes.h"
#include "scenes/base/MainScene.h"
#include "scenes/indoor/InstanceDungeonScene.h"
#include "scenes/land/NewTownScene.h"
#include "scenes/land/PortScene.h"
#include "scenes/land/RealTimeLandScene.h"
#include "scenes/sea/SeaScene.h"

class CAuthScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CAuthScene)
};

class CAccountGetScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CAccountGetScene)
};

class CAccountSelectScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CAccountSelectScene)
};

class CBuildingScene : public CMainScene
{
    DECLARE_DYNCREATE(CBuildingScene)
};

class CHomeScene : public CMainScene
{
    DECLARE_DYNCREATE(CHomeScene)

public:
    CHomeScene() : m_nDeviceBeginFailures(0) {}
    // The device could not begin a frame of the home scene.
    void OnDeviceBeginFailed();

    int m_nDeviceBeginFailures;
};

class CLinerScene : public CMainScene
{
    DECLARE_DYNCREATE(CLinerScene)
};

class CDeckScene : public CMainScene
{
    DECLARE_DYNCREATE(CDeckScene)
};

class CArenaScene : public CMainScene
{
    DECLARE_DYNCREATE(CArenaScene)
};
