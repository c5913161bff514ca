// The game's constant answers to the queries of the online application
// layer: window class, resource library, pacing, login port, service codes,
// code pages and the localisation record. The application object answers its
// virtual queries from here.
#pragma once

const char kMarivelProductName[] = "Marivel";
const UINT kAppTitleStringId = 57344;        // the application title (without a version)
const char kMarivelMutexName[] = "";         // no instance mutex
const char kFrameClassName[] = "Marivel Game MainFrame";
const UINT kFrameClassStyle = CS_DBLCLKS;
const UINT kFrameIconId = 128;
const char kResourceDllName[] = "MrvNetRs.dll";
const UINT kFrameIntervalMs = 16;
const UINT kLoginServerPort = 9070;
const int kDefaultCodePage = 932;
const char kLocalizeFileName[] = "Marivel.id";
const UINT kLocalizeCode = 501301;
const int kLocalizeResourceId = 129;
const int kLocalizeResourceType = 10;        // RT_RCDATA

// The service code of a client code page; the alternative code is the same.
DWORD GetServiceCodeForCodePage(int codePage);

// 932, 936, 949, 950 and 1252.
BOOL IsSupportedGameCodePage(int codePage);

// The online layer's two code-page switches: the first holds for every code
// page but 936, the second only for 936.
BOOL IsFirstCodePageSwitch(int codePage);
BOOL IsSecondCodePageSwitch(int codePage);

// Login-server host of a client code page (one setting per code page).
const char* GetLoginServerHostForCodePage(int codePage);
