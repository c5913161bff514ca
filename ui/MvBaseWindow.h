// The base of every game window and control: an engine window with a draw
// link over its client area and one over the whole window, a frame brush, a
// style variant (0 the ordinary skin, 1 the legacy skin), a detail-owner key,
// the buttons it made with its factories and the hooks of the focus cursor.
// Also the layout helpers windows place themselves with.
#pragma once

#include <list>

#include "detailinfo/DetailOwnerKey.h"
#include "ui/DxWindow.h"

class CDxButton;
class CDrawPrimitive;
class CMvDrawLink;
class CSideMenuCursor;
struct SButtonImages;

class CMvBaseWindow : public CDxWindow
{
    DECLARE_DYNAMIC(CMvBaseWindow)

public:
    CMvBaseWindow();
    ~CMvBaseWindow() override;

    virtual void HideFocusCursor();
    virtual void ReleaseFocusCursor();
    virtual BYTE GetStyleVariant() { return m_styleVariant; }
    // Takes effect for links created later.
    virtual void SetStyleVariant(BYTE variant) { m_styleVariant = variant; }
    virtual void CreateFrameBrush();
    virtual void ReleaseDrawLinks();
    virtual void ShowFocusCursor();

    void OnDestroy() override;
    void Draw() override;
    void OnShowWindow(int cmd) override;
    void OnParentPosChanged(BOOL moved, BOOL sized) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnKillFocus() override;
    void OnSetFocus() override;

    // Layout, in screen coordinates unless inClient.
    static void CenterRectIn(RECT* rect, BOOL inClient, CDxWindow* ref);
    static void AlignRectBottomLeft(RECT* rect, BOOL inClient, CDxWindow* ref);
    static void ClampRectToScreen(RECT* rect);
    // A rectangle larger than the area in a direction is not moved in it.
    static void ClampRectToArea(RECT* rect, const RECT* area);
    static void CalcWindowRect(RECT* out, const RECT* client, DWORD style);
    float GetAspectRatio() const { return 1.0f; }

    // No-ops while a frame brush exists: a derived window that made its own
    // keeps it.
    void CreateWindowBrush(int style, const RECT* rect, DWORD argb);
    void CreateFrameBrushStyle(int style, DWORD argb);
    void SyncDrawLinksToParent();

    // Button factories: a child button of parent, shown, owned by this window.
    // Their image buttons come with the game buttons.
    CDxButton* AddTextureButton(const POINT* pos, DWORD style, UINT id, CDxWindow* parent,
                                const SButtonImages* images, int extra);
    CDxButton* AddTextureCacheButton(const POINT* pos, DWORD style, UINT id, CDxWindow* parent,
                                     const SButtonImages* images, int extra);
    // Takes ownership of a button created as a child of this window's tree.
    void AdoptButton(CDxButton* button);

    CMvDrawLink* GetClientLink() const { return m_pClientLink; }
    CMvDrawLink* GetFrameLink() const { return m_pFrameLink; }
    CDrawPrimitive* GetFrameBrush() const { return m_pFrameBrush; }
    const CDetailOwnerKey& GetDetailOwnerKey() const { return m_detailOwnerKey; }
    int GetButtonCount() const { return m_pButtons != NULL ? (int)m_pButtons->size() : 0; }
    void SetFocusCursor(CSideMenuCursor* cursor) { m_pFocusCursor = cursor; }
    CSideMenuCursor* GetFocusCursor() const { return m_pFocusCursor; }

protected:
    CMvDrawLink* m_pClientLink;
    CMvDrawLink* m_pFrameLink;
    CDrawPrimitive* m_pClientBrush;
    CDrawPrimitive* m_pFrameBrush;
    BYTE m_styleVariant;
    CDetailOwnerKey m_detailOwnerKey;
    std::list<CDxButton*>* m_pButtons;
    CSideMenuCursor* m_pFocusCursor;

private:
    // A factory's last step: shown and owned.
    CDxButton* ShowAndAdopt(CDxButton* button);
    void CreateDrawLinks();
    void PlaceDrawLinks(BOOL resetFrameOffset);
};
