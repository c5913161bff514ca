// Engine windows of the window-system tests: each records the calls it gets
// as "<name>.<call>" in one shared list, and answers as it is told.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/DxWindow.h"
#include "ui/WindowManager.h"

std::vector<std::string>& Calls();
bool Called(const std::string& line);

class CRecWindow : public CDxWindow
{
public:
    explicit CRecWindow(const char* name) : m_name(name) {}
    ~CRecWindow() override { DestroyWindow(); }

    // Creates at (x, y, x + w, y + h) and, unless hidden, shows without activating.
    CRecWindow& Make(int x, int y, int w, int h, int kind, DWORD style, CDxWindow* parent, UINT id = 0);

    BOOL OnLButtonDown(UINT, const POINT* pt) override { return Rec("OnLButtonDown", pt); }
    BOOL OnLButtonUp(UINT, const POINT* pt) override { return Rec("OnLButtonUp", pt); }
    BOOL OnRButtonDown(UINT, const POINT* pt) override { return Rec("OnRButtonDown", pt); }
    BOOL OnMouseMove(UINT, const POINT* pt) override { return Rec("OnMouseMove", pt); }
    BOOL OnNcLButtonDown(UINT, const POINT* pt) override { return Rec("OnNcLButtonDown", pt); }
    BOOL OnMouseWheel(UINT, short delta, const POINT*) override;
    BOOL OnKeyDown(UINT vk, UINT, UINT) override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void OnKillFocus() override { Add("OnKillFocus"); }
    void OnSetFocus() override { Add("OnSetFocus"); }
    BOOL OnMouseEnter() override { Add("OnMouseEnter"); return TRUE; }
    BOOL OnMouseLeave() override { Add("OnMouseLeave"); return TRUE; }
    void OnHoverUpdate(BOOL under) override
    {
        if (under)
            Add("OnHoverUpdate(1)");
    }
    void OnEnable(BOOL enabled) override { Add(enabled ? "OnEnable(1)" : "OnEnable(0)"); }
    void OnMouseTrackEnd(PFN_DX_TRACK_MSG) override { Add("OnMouseTrackEnd"); }
    void OnDestroy() override
    {
        Add("OnDestroy");
        CDxWindow::OnDestroy();
    }
    void OnDisplayChange() override { Add("OnDisplayChange"); }
    void Update(DWORD) override { Add("Update"); }
    void Draw() override { Add("Draw"); }
    BOOL CanClose() override { return m_bCanClose ? CDxWindow::CanClose() : FALSE; }
    BOOL Close(int code) override
    {
        Add("Close(" + std::to_string(code) + ")");
        return CDxWindow::Close(code);
    }
    const SDxFrame* GetFrame() override { return m_bFramed ? &m_frame : CDxWindow::GetFrame(); }

    void Add(const std::string& call) { Calls().push_back(m_name + "." + call); }
    BOOL Rec(const char* call, const POINT* pt)
    {
        Add(std::string(call) + "(" + std::to_string(pt->x) + "," + std::to_string(pt->y) + ")");
        return m_bTake;
    }

    std::string m_name;
    BOOL m_bTake = TRUE;
    BOOL m_bCanClose = TRUE;
    BOOL m_bFramed = FALSE;
    SDxFrame m_frame = {10, 2, 2, 20, 10};
    // Run from OnCommand: a post during delivery, or destroying a window.
    std::vector<CDxWindow*> m_destroyOnCommand;
    BOOL m_bPostOnCommand = FALSE;
};

// Each test starts with an empty window tree on an 800 x 600 screen.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
