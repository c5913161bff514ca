// The still sprite: one picture of a still set drawn as a textured quad,
// in a draw link like any sprite or on its own. It holds one acquisition of
// its picture while it shows it.
#pragma once

#include <d3d9.h>

#include "ui/FlatTile.h"

class CStillCache;
class CDX3DDevice;

class CStillSprite : public CSprite
{
public:
    enum { kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1 };

    struct SVertex
    {
        float x, y, z, rhw;
        DWORD colour;
        float u, v;
    };

    CStillSprite();
    ~CStillSprite() override;

    void SetStill(CStillCache* set, UINT group, UINT number, int x, int y, DWORD argb, float angle, int cx, int cy);
    void SetStillColors(CStillCache* set, UINT group, UINT number, int x, int y, const DWORD colors[4], float angle,
                        int cx, int cy);
    void SetStillRect(CStillCache* set, UINT group, UINT number, int left, int top, int width, int height, DWORD argb,
                      float angle, int cx, int cy);
    void SetStillRectColors(CStillCache* set, UINT group, UINT number, const RECT* rect, const DWORD colors[4],
                            float angle, int cx, int cy);
    void SetStillFromBlob(const BYTE* blob, UINT blobLength, CStillCache* set, UINT number, int x, int y,
                          const DWORD colors[4], float angle, int cx, int cy);

    // Drawn mirrored left to right (portraits facing the other way).
    void SetMirrored(BOOL mirrored);
    // Moves a sprite drawn on its own (outside a link).
    void SetOffset(int x, int y);
    void BuildGeometry(BOOL rebuild) override;
    // In a link: FALSE when there is nothing to draw.
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    // On its own: FALSE when there is nothing to draw.
    BOOL Render(CDX3DDevice* device);
    void Draw();

    using CDrawPrimitive::GetRect;
    const RECT& GetRect() const { return m_rect; }
    CStillCache* GetSet() const { return m_pSet; }
    UINT GetGroup() const { return m_group; }
    UINT GetNumber() const { return m_number; }
    BOOL HasVertices() const { return m_bHasVertices; }
    const SVertex* GetVertices() const { return m_vertices; }

private:
    void Show(CStillCache* set, UINT group, UINT number, const DWORD colors[4]);
    void GiveBack();
    void ApplyRotation(float angle, int cx, int cy);

    CStillCache* m_pSet;
    UINT m_group;
    UINT m_number;
    POINT m_offset;
    BOOL m_bMirrored;
    BOOL m_bHasVertices;
    SVertex m_vertices[4];
};

// The frame's still sprite, NULL when none is shown.
CStillSprite*& StillSpriteSlot();
void DrawStillSprite();
