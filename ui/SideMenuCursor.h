// The focus cursor: one shared object through which every focused button,
// game window, menu and grid cell announces that it holds the focus. It
// records what is attached; placing and drawing it have no visible effect.
#pragma once

#include <windows.h>

class CDxWindow;
class CSelectGridItem;

class CSideMenuCursor
{
public:
    CSideMenuCursor() : m_pWindow(NULL), m_pItem(NULL), m_nParam(0), m_styleVariant(0) {}
    virtual ~CSideMenuCursor() {}
    virtual BYTE GetStyleVariant() { return m_styleVariant; }
    virtual void SetStyleVariant(BYTE variant) { m_styleVariant = variant; }

    // Attaching a window forgets an attached cell, and the reverse.
    void AttachToWindow(CDxWindow* window, int param);
    void AttachToItem(CSelectGridItem* item, int param);
    void DetachWindow(CDxWindow* window);
    void DetachItem(CSelectGridItem* item);
    BOOL IsAttachedToWindow(const CDxWindow* window) const { return m_pWindow != NULL && m_pWindow == window; }
    BOOL IsAttachedToItem(const CSelectGridItem* item) const { return m_pItem != NULL && m_pItem == item; }
    CDxWindow* GetAttachedWindow() const { return m_pWindow; }
    CSelectGridItem* GetAttachedItem() const { return m_pItem; }
    int GetParam() const { return m_nParam; }

    // No cursor image is drawn: these keep every focus change going through
    // one object.
    void PlaceAtWindow(CDxWindow*, int, int) {}
    void PlaceAtPrim(const void*, int, int) {}
    void PlaceAtItem(CSelectGridItem*, int, int) {}
    void MoveTo(int, int) {}
    void OnSceneCreate() {}
    void OnSceneDestroy() {}
    void Update(float) {}
    void Render() {}

private:
    CDxWindow* m_pWindow;
    CSelectGridItem* m_pItem;
    int m_nParam;
    BYTE m_styleVariant;
};

CSideMenuCursor* GetSideMenuCursor();
