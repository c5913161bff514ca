// The question asked after the server created a character: play it now? The
// character select scene polls the result: 0 enters the game with the new
// character, 1 asks for the character list again; 2 while the question is
// open (closing the window another way leaves it at 2).
#pragma once

#include "login/dialogs/StartupWindow.h"

class CNewCharaLoginDialog : public CStartupWindow
{
    DECLARE_DYNAMIC(CNewCharaLoginDialog)

public:
    enum EResult { kPlay = 0, kBackToList = 1, kOpen = 2 };
    enum
    {
        kWindowId = 10017,
        kMessageId = 5112,
        kListButtonId = 12000,
        kPlayButtonId = 12001,
        kListPicture = 190,
        kPlayPicture = 16,
    };

    CNewCharaLoginDialog();

    // Sized to the question and the two buttons, centred on the screen.
    BOOL Open();
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    int m_nResult;
};
