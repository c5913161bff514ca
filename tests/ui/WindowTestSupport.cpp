#include "platform/pch.h"

#include "tests/ui/WindowTestSupport.h"

#include <algorithm>

std::vector<std::string>& Calls()
{
    static std::vector<std::string> s_calls;
    return s_calls;
}

bool Called(const std::string& line)
{
    return std::find(Calls().begin(), Calls().end(), line) != Calls().end();
}

CRecWindow& CRecWindow::Make(int x, int y, int w, int h, int kind, DWORD style, CDxWindow* parent, UINT id)
{
    const RECT rc = {x, y, x + w, y + h};
    Create(&rc, kind, style, id, parent);
    ShowWindow(2);
    return *this;
}

BOOL CRecWindow::OnMouseWheel(UINT, short delta, const POINT*)
{
    Add("OnMouseWheel(" + std::to_string(delta) + ")");
    return m_bTake;
}

BOOL CRecWindow::OnKeyDown(UINT vk, UINT, UINT)
{
    Add("OnKeyDown(" + std::to_string(vk) + ")");
    return m_bTake;
}

void CRecWindow::OnCommand(UINT id, UINT code, UINT param)
{
    Add("OnCommand(" + std::to_string(id) + "," + std::to_string(code) + "," + std::to_string(param) + ")");
    if (m_bPostOnCommand) {
        m_bPostOnCommand = FALSE;
        PostCommand(id + 1, code, param);
    }
    for (CDxWindow* w : m_destroyOnCommand)
        w->DestroyWindow();
    m_destroyOnCommand.clear();
}

void WindowTest::SetUp()
{
    CDxWindowManager::Shutdown();
    CDxWindowManager::Reset();
    CDxWindowManager::OnScreenSize(800, 600);
    Calls().clear();
}

void WindowTest::TearDown()
{
    CDxWindowManager::Shutdown();
    Calls().clear();
}
