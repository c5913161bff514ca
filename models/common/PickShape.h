// The volume a mouse ray must hit to pick a field object or a character: an
// upright cylinder (kinds 0, 2, 4, 5, 6 and 7) or an upright panel (kinds 1
// and 3) built from the owner's position, direction and size. Other kinds
// have no volume of their own and are never hit. The owner rebuilds the
// shape when it moves and frees it (Reset) before it goes.
#pragma once

#include <d3dx9math.h>

class CMvFixModel;

struct SPickShape
{
    D3DXVECTOR4 position;
    D3DXVECTOR4 direction;
    float halfWidth;
    float height;
    UINT pointCount;
    D3DXVECTOR4* points;  // owned
    D3DXVECTOR4 normal;
    WORD kind;
    // Set while the shape serves a character that stands in or carries a
    // fixed model; the model's box is then tested before the cylinder.
    void* owner;
    CMvFixModel* fixModel;

    SPickShape();
    ~SPickShape();

    // Frees the points; harmless when there are none.
    void Reset();
    void Build();
    // 1 when the ray (origin, direction) hits the shape, else 0.
    int HitTest(const D3DXVECTOR4* ray) const;

    static BOOL IsPanelKind(WORD kind) { return kind == 1 || kind == 3; }
    static BOOL IsCylinderKind(WORD kind) { return kind == 0 || kind == 2 || (kind >= 4 && kind <= 7); }

private:
    SPickShape(const SPickShape&);
    SPickShape& operator=(const SPickShape&);
};
