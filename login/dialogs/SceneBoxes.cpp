#include "platform/pch.h"

#include "login/dialogs/SceneBoxes.h"

#include "ui/DrawPrimitive.h"
#include "ui/TextRenderer.h"

namespace {

const int kFrameStyle = 9;
const DWORD kFrameColor = 0xFFFFFFFF;
const int kBorder = 8;
const UINT kTextLayer = 2;
const DWORD kTextColor = 0xFFFFFFFF;

}  // namespace

CSceneBoxBase::CSceneBoxBase() {}

BOOL CSceneBoxBase::CreateBox(UINT id, CDxWindow* parent, LPCWSTR text)
{
    m_text = text != NULL ? text : L"";
    RECT measured = {0, 0, 0, 0};
    CalcTextRect(m_text, &measured, -1, 0, 0);
    RECT r = {0, 0, measured.right - measured.left + 2 * kBorder, measured.bottom - measured.top + 2 * kBorder};
    CenterRectIn(&r, FALSE, NULL);
    return CDxWindow::Create(&r, 0, 0, id, parent);
}

void CSceneBoxBase::CreateFrameBrush() { CreateFrameBrushStyle(kFrameStyle, kFrameColor); }

void CSceneBoxBase::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (CMvDrawLink* link = GetClientLink())
        link->AddText(m_text, kBorder, kBorder, kTextLayer, kTextColor, 0);
}

BOOL CYesNoWindow::Create(UINT id, CDxWindow* parent, LPCWSTR text, int defaultButton)
{
    m_nDefaultButton = defaultButton;
    return CreateBox(id, parent, text);
}

BOOL CYesNoWindow::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_ESCAPE)
        Close(1);
    else if (key == VK_RETURN && GetParent() != NULL)
        GetParent()->PostCommand(GetId(), 0, 0);
    return TRUE;
}

// The owner destroys the box when it takes the answer.
BOOL CYesNoWindow::Close(int)
{
    if (GetParent() != NULL)
        GetParent()->PostCommand(GetId(), 1, 0);
    return TRUE;
}

BOOL CMessageSceneWindow::Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_CLOSED callback, void* context)
{
    m_pfnCallback = callback;
    m_pContext = context;
    return CreateBox(kWindowId, parent, text);
}

BOOL CMessageSceneWindow::OnKeyDown(UINT, UINT, UINT)
{
    Close(0);
    return TRUE;
}

BOOL CMessageSceneWindow::OnLButtonDown(UINT, const POINT*)
{
    Close(0);
    return TRUE;
}

BOOL CMessageSceneWindow::Close(int)
{
    PFN_SCENE_BOX_CLOSED callback = m_pfnCallback;
    void* context = m_pContext;
    DestroyWindow();
    if (callback != NULL)
        callback(context);
    return TRUE;
}

BOOL CYesNoSceneWindow::Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_ANSWERED callback, void* context,
                               int defaultButton)
{
    m_pfnCallback = callback;
    m_pContext = context;
    return CYesNoWindow::Create(kWindowId, parent, text, defaultButton);
}

BOOL CYesNoSceneWindow::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_ESCAPE)
        Answer(FALSE);
    else if (key == VK_RETURN)
        Answer(TRUE);
    return TRUE;
}

BOOL CYesNoSceneWindow::Close(int)
{
    Answer(FALSE);
    return TRUE;
}

void CYesNoSceneWindow::Answer(BOOL yes)
{
    PFN_SCENE_BOX_ANSWERED callback = m_pfnCallback;
    void* context = m_pContext;
    DestroyWindow();
    if (callback != NULL)
        callback(yes, context);
}
