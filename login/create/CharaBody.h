// The body choice view of the creation wizard: one 3D character per body
// style of the creation data, side by side in the view's own viewport, each
// at the place and facing the creation data gives. The character under the
// cursor greets; a click chooses it and tells the parent (code 5).
#pragma once

#include <d3dx9math.h>

#include "ui/MvBaseWindow.h"

class CCamera;
class CCharaMakeParam;
class CMvCharacterModel;

class CCharaBody : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CCharaBody)

public:
    enum
    {
        kChosenCode = 5,
        kHoverMotion = 69,
        kHoverCursor = 8,
    };

    struct CInfo
    {
        CMvCharacterModel* pModel;     // owned by the view
        const CCharaMakeParam* pParam;  // owned by the page's body records
    };

    CCharaBody();
    ~CCharaBody() override;

    // One model per record, in list order; the looks are built on the next
    // update.
    void CreateBodies(CList<CCharaMakeParam>& params);
    void ReleaseBodies();
    // Entry i; (0, 0, 0, 1) and (0, 0, 1, 0) outside the arrays.
    D3DXVECTOR4 GetPlace(int i) const;
    D3DXVECTOR4 GetDirection(int i) const;
    // The body under a client point (the first in list order), -1 for none
    // or while the top-level window is inactive.
    int HitTest(const POINT* clientPt);
    // The height of body i's cylinder.
    float GetBodyHeight(int i) const;

    void SetDirty(BOOL dirty) { m_bDirty = dirty; }
    BOOL IsDirty() const { return m_bDirty; }
    int GetSelection() const { return m_nSelection; }
    void SetSelection(int selection) { m_nSelection = selection; }
    int GetBodyCount() const { return (int)m_bodies.GetCount(); }
    CMvCharacterModel* GetBodyModel(int i) const;
    int GetPlaceCount() const { return (int)m_places.GetSize(); }
    CCamera* GetCamera() const { return m_pCamera; }

    void OnCreate() override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    void Update(DWORD elapsedMs) override;
    void Draw() override;
    void OnDestroy() override;

private:
    void ReadPlaces();
    void DressBodies();

    int m_nSelection;
    BOOL m_bDirty;
    CCamera* m_pCamera;
    CList<CInfo> m_bodies;
    CArray<D3DXVECTOR4> m_places;
    CArray<D3DXVECTOR4> m_directions;
};
