// The title strip at the top of the screen: the picture of the command in
// use beside its caption running in a neon strip. One strip exists; every
// show recreates it, and windows that replace the title for a while read it
// first and show it again afterwards.
#pragma once

#include "ui/NeonWindow.h"

class CMvTitleWindow : public CMvBaseWindow
{
public:
    enum
    {
        kWindowId = 10020,
        kNeonId = 10134,
        kStyle = kStyleTopmost | kStyleMouseTransparent,  // 0x500
        kTop = 4,
        kBottom = 40,
        kTitleStillSet = 4,
        kMinLeftWidth = 88,
    };

    static const UINT kNoCaption = 0xFFFFFFFF;

    CMvTitleWindow();
    ~CMvTitleWindow() override;

    // Creates the strip on the desktop root (full screen width, or the 4:3
    // width centred when fitWidth).
    BOOL CreateTitle(int titleImageId, UINT captionTextId, BOOL fitWidth);

    int GetTitleImageId() const { return m_titleImageId; }
    UINT GetCaptionTextId() const { return m_captionTextId; }
    CNeonWindow& GetNeon() { return m_neon; }
    // The width of the left part (picture and its plate).
    int GetLeftWidth() const;

    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnDisplayChange() override;
    void CreateFrameBrush() override {}

private:
    void Build();

    int m_titleImageId;
    UINT m_captionTextId;
    CNeonWindow m_neon;
};

void ShowTitleWindow(int titleImageId, UINT captionTextId, BOOL fitWidth);
void HideTitleWindow();
int GetTitleText();
UINT GetTitleSubText();
// The one strip (tests and the frame read it).
CMvTitleWindow& GetTitleWindow();
