// The scene message boxes and the question box of the start-up dialogs, until
// the window system's message windows take their place: a framed top-level
// window with the box's id, sized to its text, that answers Escape with "No"
// (or a close) and destroys itself when answered. It shows the text but no
// buttons.
#pragma once

#include "ui/MvBaseWindow.h"

class CImageFont;

// The shared part: a box sized to its text.
class CSceneBoxBase : public CMvBaseWindow
{
public:
    CSceneBoxBase();
    BOOL CreateBox(UINT id, CDxWindow* parent, LPCWSTR text);
    void CreateFrameBrush() override;
    void OnCreate() override;

protected:
    CStringW m_text;
};

// Yes sends (id, 0) to the owner; No, Escape or a close (id, 1).
class CYesNoWindow : public CSceneBoxBase
{
public:
    enum { kYesId = 12001, kNoId = 12000 };

    CYesNoWindow() : m_nDefaultButton(0) {}
    BOOL Create(UINT id, CDxWindow* parent, LPCWSTR text, int defaultButton);
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;

protected:
    int m_nDefaultButton;
};

typedef void (*PFN_SCENE_BOX_CLOSED)(void* context);
typedef void (*PFN_SCENE_BOX_ANSWERED)(BOOL yes, void* context);

// Window id 10085; closing calls the callback with the context and destroys the box.
class CMessageSceneWindow : public CSceneBoxBase
{
public:
    enum { kWindowId = 10085 };

    CMessageSceneWindow() : m_pfnCallback(NULL), m_pContext(NULL) {}
    BOOL Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_CLOSED callback, void* context);
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL Close(int code) override;

protected:
    PFN_SCENE_BOX_CLOSED m_pfnCallback;
    void* m_pContext;
};

// Window id 10084; the callback gets the answer and the context.
class CYesNoSceneWindow : public CYesNoWindow
{
public:
    enum { kWindowId = 10084 };

    CYesNoSceneWindow() : m_pfnCallback(NULL), m_pContext(NULL) {}
    BOOL Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_ANSWERED callback, void* context, int defaultButton);
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;
    // Answers and destroys the box.
    void Answer(BOOL yes);

protected:
    PFN_SCENE_BOX_ANSWERED m_pfnCallback;
    void* m_pContext;
};
