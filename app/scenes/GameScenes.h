// The game's scenes as the frame creates them by id. Each is a plain scene
// until its own behaviour is written.
#pragma once

#include "app/GameScene.h"

class CLogoMovieScene : public CGameScene
{
    DECLARE_DYNCREATE(CLogoMovieScene)
};

class COpeningMovieScene : public CGameScene
{
    DECLARE_DYNCREATE(COpeningMovieScene)
};

class CStartScene : public CGameScene
{
    DECLARE_DYNCREATE(CStartScene)
};

class CKoreaWarningScene : public CGameScene
{
    DECLARE_DYNCREATE(CKoreaWarningScene)
};

class CStartSelectScene : public CGameScene
{
    DECLARE_DYNCREATE(CStartSelectScene)
};

class CStartInfoScene : public CGameScene
{
    DECLARE_DYNCREATE(CStartInfoScene)
};

class CAuthScene : public CGameScene
{
    DECLARE_DYNCREATE(CAuthScene)
};

class CAccountGetScene : public CGameScene
{
    DECLARE_DYNCREATE(CAccountGetScene)
};

class CLicenseScene : public CGameScene
{
    DECLARE_DYNCREATE(CLicenseScene)
};

class CAccountSelectScene : public CGameScene
{
    DECLARE_DYNCREATE(CAccountSelectScene)
};

class CWorldSelectScene : public CGameScene
{
    DECLARE_DYNCREATE(CWorldSelectScene)
};

class CLoginWorldScene : public CGameScene
{
    DECLARE_DYNCREATE(CLoginWorldScene)
};

class CCharaSelectScene : public CGameScene
{
    DECLARE_DYNCREATE(CCharaSelectScene)
};

class CRealTimeLandScene : public CGameScene
{
    DECLARE_DYNCREATE(CRealTimeLandScene)
};

class CSeaScene : public CGameScene
{
    DECLARE_DYNCREATE(CSeaScene)
};

class CBuildingScene : public CGameScene
{
    DECLARE_DYNCREATE(CBuildingScene)
};

class CHomeScene : public CGameScene
{
    DECLARE_DYNCREATE(CHomeScene)
};

class CLinerScene : public CGameScene
{
    DECLARE_DYNCREATE(CLinerScene)
};

class CInstanceDungeonScene : public CGameScene
{
    DECLARE_DYNCREATE(CInstanceDungeonScene)
};

class CRealTimePortScene : public CGameScene
{
    DECLARE_DYNCREATE(CRealTimePortScene)
};

class CDeckScene : public CGameScene
{
    DECLARE_DYNCREATE(CDeckScene)
};

class CNewTownScene : public CGameScene
{
    DECLARE_DYNCREATE(CNewTownScene)
};

class CArenaScene : public CGameScene
{
    DECLARE_DYNCREATE(CArenaScene)
};

class CEndLogoScene : public CGameScene
{
    DECLARE_DYNCREATE(CEndLogoScene)
};

class CCreditMovieScene : public CGameScene
{
    DECLARE_DYNCREATE(CCreditMovieScene)
};

class CEndConnectScene : public CGameScene
{
    DECLARE_DYNCREATE(CEndConnectScene)
};

class CErrorScene : public CGameScene
{
    DECLARE_DYNCREATE(CErrorScene)
};
