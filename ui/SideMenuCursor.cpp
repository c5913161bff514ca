#include "platform/pch.h"

#include "ui/SideMenuCursor.h"

void CSideMenuCursor::AttachToWindow(CDxWindow* window, int param)
{
    m_pWindow = window;
    m_pItem = NULL;
    m_nParam = param;
}

void CSideMenuCursor::AttachToItem(CSelectGridItem* item, int param)
{
    m_pItem = item;
    m_pWindow = NULL;
    m_nParam = param;
}

void CSideMenuCursor::DetachWindow(CDxWindow* window)
{
    if (m_pWindow == window)
        m_pWindow = NULL;
}

void CSideMenuCursor::DetachItem(CSelectGridItem* item)
{
    if (m_pItem == item)
        m_pItem = NULL;
}

CSideMenuCursor* GetSideMenuCursor()
{
    static CSideMenuCursor s_cursor;
    return &s_cursor;
}
