// The full-screen window of the warning scene: the rating picture in the top
// right corner and the rating warning in the middle of the screen, both
// chosen by the player's age from the web login (19 and older: the adult
// picture and a second line). A left click sets its clicked flag.
#pragma once

#include "login/dialogs/StartupWindow.h"

class CKoreaWarningSceneWindow : public CStartupWindow
{
    DECLARE_DYNAMIC(CKoreaWarningSceneWindow)

public:
    enum
    {
        kWindowId = 10004,
        kMinorTextId = 30201,
        kAdultTextId = 30202,
        kAdultSecondTextId = 30610,
        kAdultAge = 19,
    };

    CKoreaWarningSceneWindow();

    BOOL CreateFullScreen(const RECT* rect);
    void OnCreate() override;
    void OnDisplayChange() override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    void Update(DWORD) override {}
    void CreateFrameBrush() override {}

    // Lays the pictures and texts out for the window's size and the age.
    void Layout();

    BOOL IsClicked() const { return m_bClicked; }
    int GetTextId() const { return m_nTextId; }

private:
    BOOL m_bClicked;
    int m_nTextId;
};
