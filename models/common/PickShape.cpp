#include "platform/pch.h"

#include "models/common/PickShape.h"

#include <cmath>

#include "engine/objects/EngineMath.h"
#include "engine/objects/ShapeTests.h"
#include "models/character/MvCharacter.h"
#include "models/common/MvFixModel.h"

namespace
{
// Chara states of a character standing in or carrying its fixed model.
const int kStateInFixModel = 12;
const int kStateCarryingFixModel = 34;

D3DXVECTOR4 UnitRow(const D3DXMATRIX& m, int row, float* length)
{
    D3DXVECTOR4 v(m.m[row][0], m.m[row][1], m.m[row][2], 0.0f);
    *length = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    if (*length > 0.0f)
        v /= *length;
    return v;
}

// The fixed model's box, turned with the model and raised by its middle
// height (x and z stay at the model's position).
BOOL RayHitsFixModelBox(CMvFixModel* model, const D3DXVECTOR4* ray)
{
    D3DXVECTOR4 boxMin;
    D3DXVECTOR4 boxMax;
    model->GetBoundingBox(&boxMin, &boxMax);
    const D3DXMATRIX& world = model->GetWorldMatrix();
    SOrientedBox box;
    D3DXMatrixIdentity(&box.axes);
    float scale[3];
    for (int i = 0; i < 3; ++i)
    {
        const D3DXVECTOR4 axis = UnitRow(world, i, &scale[i]);
        box.axes.m[i][0] = axis.x;
        box.axes.m[i][1] = axis.y;
        box.axes.m[i][2] = axis.z;
    }
    box.halfSize = D3DXVECTOR4((boxMax.x - boxMin.x) * 0.5f * scale[0], (boxMax.y - boxMin.y) * 0.5f * scale[1],
                               (boxMax.z - boxMin.z) * 0.5f * scale[2], 0.0f);
    box.centre = D3DXVECTOR4(world._41, world._42 + (boxMin.y + boxMax.y) * 0.5f, world._43, 1.0f);
    return RayHitsOrientedBox(&box, ray);
}
}  // namespace

SPickShape::SPickShape()
    : position(0.0f, 0.0f, 0.0f, 1.0f),
      direction(0.0f, 0.0f, 1.0f, 0.0f),
      halfWidth(0.0f),
      height(0.0f),
      pointCount(0),
      points(NULL),
      normal(0.0f, 0.0f, 1.0f, 0.0f),
      kind(0),
      owner(NULL),
      fixModel(NULL)
{
}

SPickShape::~SPickShape()
{
    Reset();
}

void SPickShape::Reset()
{
    delete[] points;
    points = NULL;
    pointCount = 0;
    normal = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
}

void SPickShape::Build()
{
    Reset();
    if (!IsPanelKind(kind))
        return;
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    MatrixFromDirection(&m, &direction, &up);
    m._41 = position.x;
    m._42 = position.y;
    m._43 = position.z;
    m._44 = 1.0f;
    const D3DXVECTOR3 facing(0.0f, 0.0f, 1.0f);
    D3DXVECTOR3 turned;
    D3DXVec3TransformNormal(&turned, &facing, &m);
    normal = D3DXVECTOR4(turned.x, turned.y, turned.z, 0.0f);

    const float w = halfWidth;
    const float h = height;
    const D3DXVECTOR4 corners[4] = {D3DXVECTOR4(-w, 0.0f, 0.0f, 1.0f), D3DXVECTOR4(-w, h, 0.0f, 1.0f),
                                    D3DXVECTOR4(w, h, 0.0f, 1.0f), D3DXVECTOR4(w, 0.0f, 0.0f, 1.0f)};
    points = new D3DXVECTOR4[4];
    for (int i = 0; i < 4; ++i)
        D3DXVec4Transform(&points[i], &corners[i], &m);
    pointCount = 4;
}

int SPickShape::HitTest(const D3DXVECTOR4* ray) const
{
    if (IsCylinderKind(kind))
    {
        if (owner && fixModel)
        {
            const CMvCharacter* carrier = fixModel->GetCharacter();
            if (carrier && (carrier->m_charaState == kStateInFixModel ||
                            carrier->m_charaState == kStateCarryingFixModel) &&
                RayHitsFixModelBox(fixModel, ray))
                return 1;
        }
        SCylinder cylinder;
        cylinder.base = position;
        cylinder.axis = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
        cylinder.length = height;
        cylinder.radius = halfWidth;
        return RayHitsCylinder(&cylinder, ray) ? 1 : 0;
    }
    if (!points)
        return 0;
    return RayHitsPolygon(ray, pointCount, points, &normal) ? 1 : 0;
}
