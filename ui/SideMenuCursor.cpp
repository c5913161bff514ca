#include "platform/pch.h"

#include "ui/SideMenuCursor.h"

#include "world/services/ServiceCallObserver.h"

void CSideMenuCursor::Update(float seconds) { m_fTime += seconds; }
void CSideMenuCursor::Draw() { NotifyServiceCall("SideMenuCursor.Draw"); }

CSideMenuCursor& GetSideMenuCursor()
{
    static CSideMenuCursor cursor;
    return cursor;
}
