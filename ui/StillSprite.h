// The still sprite: a sprite of the 2D layer whose picture comes from a still
// set instead of the graphic manager. It holds one acquisition of its picture
// while it shows it, and draws inside its link like every other primitive.
#pragma once

#include "ui/FlatTile.h"

class CStillCache;

class CStillSprite : public CSprite
{
public:
    CStillSprite();
    ~CStillSprite() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;

    void SetStill(CStillCache* set, UINT group, UINT number, int x, int y, DWORD argb, float angle, int cx, int cy);
    void SetStillColors(CStillCache* set, UINT group, UINT number, int x, int y, const DWORD colors[4], float angle,
                        int cx, int cy);
    void SetStillRect(CStillCache* set, UINT group, UINT number, int left, int top, int width, int height, DWORD argb,
                      float angle, int cx, int cy);
    void SetStillRectColors(CStillCache* set, UINT group, UINT number, const RECT* rect, const DWORD colors[4],
                            float angle, int cx, int cy);
    void SetStillFromBlob(const BYTE* blob, UINT blobLength, CStillCache* set, UINT number, int x, int y,
                          const DWORD colors[4], float angle, int cx, int cy);

    CStillCache* GetSet() const { return m_pSet; }
    UINT GetGroup() const { return m_group; }
    UINT GetNumber() const { return m_number; }
    // The mark of Invalidate() means mirrored left to right (portraits facing
    // the other way).
    BOOL IsMirrored() const { return m_changeMark != 0; }

private:
    void Show(CStillCache* set, UINT group, UINT number, const DWORD colors[4]);
    void GiveBack();
    void TurnBy(float angle, int cx, int cy);

    CStillCache* m_pSet;
    UINT m_group;
    UINT m_number;
};

// The frame's still sprite, NULL when none is shown. The frame draws it in a
// screen-wide link of its own; a sprite that is already in a window's link is
// drawn there.
CStillSprite*& StillSpriteSlot();
void DrawStillSprite();
