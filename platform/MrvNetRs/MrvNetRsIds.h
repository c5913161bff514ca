// Resource ids of the resource library "MrvNetRs.dll". The numbers are fixed:
// the client asks for them by number.
#pragma once

#define IDI_MRV_FRAME            128   // frame window icon
#define IDC_MRV_ARROW            160   // the game's arrow cursor

#define IDS_MRV_FRAME_TITLE      128   // title of the frame resource
#define IDS_MRV_FONT_FACE        150   // face name of the text renderer's font
#define IDS_MRV_NO_URL_HANDLER   151   // no program opens a web address
#define IDS_MRV_BOOT_ERROR       10001 // start-up failed (boot error box, scene failure)
#define IDS_MRV_FILE_CHECKER     10002 // the file-repair tool is running
#define IDS_MRV_WEB_RULES        10018 // web page window: rules button
#define IDS_MRV_WEB_SHOP         10019 // web page window: shop button
#define IDS_MRV_WEB_CHARGE       10020 // web page window: charge button
#define IDS_MRV_START_ERROR      30001 // engine start failed, any other code
#define IDS_MRV_DATA_INIT_ERROR  30002 // engine start failed in the interface services
#define IDS_MRV_3D_INIT_ERROR    30003 // the 3D device could not be created
#define IDS_MRV_SOUND_DEVICE     30010 // the chosen sound device is unusable (%s: its name)
#define IDS_MRV_APP_TITLE        57344 // the application title

// "SHADER" resources: byte code assembled at build time from the texts in
// shaders/, each named after its id (shaders/590_passthrough.vsh).
#define IDR_SHADER_PASSTHROUGH   590   // position through c0-c3, colour and texture coordinates copied
