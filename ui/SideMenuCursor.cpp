#include "platform/pch.h"

#include "ui/SideMenuCursor.h"

#include "world/services/StandInLog.h"

void CSideMenuCursor::Update(float seconds) { m_fTime += seconds; }
void CSideMenuCursor::Draw() { StandInLogAdd("SideMenuCursor.Draw"); }

CSideMenuCursor& GetSideMenuCursor()
{
    static CSideMenuCursor cursor;
    return cursor;
}
