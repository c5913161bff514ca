#include "engine/objects/EngineMath.h"

#include <cmath>

namespace
{
const float kEpsilon = 0.000001f;
const float kPi = 3.14159265358979f;

inline D3DXVECTOR4& Row(D3DXMATRIX* m, int i)
{
    return *reinterpret_cast<D3DXVECTOR4*>(m->m[i]);
}

inline const D3DXVECTOR4& Row(const D3DXMATRIX* m, int i)
{
    return *reinterpret_cast<const D3DXVECTOR4*>(m->m[i]);
}

// x, y, z transformed as a direction by the 3x3 part of m; w copied.
inline void TransformDirection(D3DXVECTOR4* out, const D3DXVECTOR4& v, const D3DXMATRIX* m)
{
    const float x = v.x * m->_11 + v.y * m->_21 + v.z * m->_31;
    const float y = v.x * m->_12 + v.y * m->_22 + v.z * m->_32;
    const float z = v.x * m->_13 + v.y * m->_23 + v.z * m->_33;
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = v.w;
}

inline float Dot3(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void Cross3(float* out, const float* a, const float* b)
{
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

inline void Normalize3(float* v)
{
    const float len = sqrtf(Dot3(v, v));
    if (len > 0.0f)
    {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
}

inline float PlaneDot4(const D3DXPLANE* plane, const D3DXVECTOR4* p)
{
    return plane->a * p->x + plane->b * p->y + plane->c * p->z + plane->d * p->w;
}

inline float PlaneDotNormal(const D3DXPLANE* plane, const D3DXVECTOR4* v)
{
    return plane->a * v->x + plane->b * v->y + plane->c * v->z;
}

// Shared by the three plane intersections; t is returned through *t.
BOOL PlaneIntersect(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* ray, float* t)
{
    const D3DXVECTOR4* origin = &ray[0];
    const D3DXVECTOR4* direction = &ray[1];
    const float denominator = PlaneDotNormal(plane, direction);
    if (fabsf(denominator) < kEpsilon)
        return FALSE;
    *t = -PlaneDot4(plane, origin) / denominator;
    return TRUE;
}

void PlaneIntersectPoint(D3DXVECTOR4* out, const D3DXVECTOR4* ray, float t)
{
    out->x = ray[0].x + t * ray[1].x;
    out->y = ray[0].y + t * ray[1].y;
    out->z = ray[0].z + t * ray[1].z;
    out->w = ray[0].w;
}
}  // namespace

void MatrixIdentity(D3DXMATRIX* m)
{
    D3DXMatrixIdentity(m);
}

void MatrixRotateRows(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in)
{
    for (int i = 0; i < 3; ++i)
        TransformDirection(&Row(out, i), Row(in, i), m);
    Row(out, 3) = Row(in, 3);
}

void MatrixRotateRowsSafe(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in)
{
    D3DXMATRIX temp;
    MatrixRotateRows(&temp, m, in);
    *out = temp;
}

void MatrixRotateAxes(D3DXMATRIX* out, const D3DXMATRIX* in, const D3DXMATRIX* m)
{
    MatrixRotateRowsSafe(out, m, in);
}

void MatrixTransformRows(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in)
{
    for (int i = 0; i < 4; ++i)
        TransformDirection(&Row(out, i), Row(in, i), m);
}

void MatrixTransformAxes4(D3DXMATRIX* out, const D3DXMATRIX* m, const D3DXMATRIX* in)
{
    D3DXMATRIX temp;
    for (int i = 0; i < 3; ++i)
        D3DXVec4Transform(&Row(&temp, i), &Row(in, i), m);
    Row(&temp, 3) = Row(m, 3);
    *out = temp;
}

void MatrixExtractScale(D3DXVECTOR4* scale, D3DXMATRIX* out, const D3DXMATRIX* in)
{
    float lengths[3];
    for (int i = 0; i < 3; ++i)
        lengths[i] = sqrtf(Dot3(in->m[i], in->m[i]));
    for (int i = 0; i < 3; ++i)
        Row(out, i) = Row(in, i) / lengths[i];
    Row(out, 3) = Row(in, 3);
    *scale = D3DXVECTOR4(lengths[0], lengths[1], lengths[2], 1.0f);
}

void MatrixNormalizeRows(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    for (int i = 0; i < 3; ++i)
    {
        D3DXVECTOR3 v(in->m[i][0], in->m[i][1], in->m[i][2]);
        D3DXVec3Normalize(&v, &v);
        Row(out, i) = D3DXVECTOR4(v.x, v.y, v.z, 0.0f);
    }
    Row(out, 3) = Row(in, 3);
}

void MatrixScaleRows(D3DXMATRIX* out, const D3DXMATRIX* in, const D3DXVECTOR4* scale)
{
    Row(out, 0) = Row(in, 0) * scale->x;
    Row(out, 1) = Row(in, 1) * scale->y;
    Row(out, 2) = Row(in, 2) * scale->z;
}

void MatrixScaleAxes(D3DXMATRIX* out, const D3DXMATRIX* in, const D3DXVECTOR4* scale)
{
    D3DXMATRIX temp;
    MatrixScaleRows(&temp, in, scale);
    Row(&temp, 3) = Row(in, 3);
    *out = temp;
}

void MatrixScaleColumns(D3DXMATRIX* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    const float* s = &v->x;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = m->m[i][j] * s[j];
}

void MatrixScale(D3DXMATRIX* out, const D3DXMATRIX* m, float s)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = m->m[i][j] * s;
}

void MatrixAddScaled(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b, float s)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = a->m[i][j] + b->m[i][j] * s;
}

void MatrixSubScaled(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b, float s)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = a->m[i][j] - b->m[i][j] * s;
}

void VectorSubScaled(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s)
{
    *out = *a - *b * s;
}

void MatrixInverse3x3(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    const float a = in->_11, b = in->_12, c = in->_13;
    const float d = in->_21, e = in->_22, f = in->_23;
    const float g = in->_31, h = in->_32, i = in->_33;
    const float c11 = e * i - f * h, c12 = f * g - d * i, c13 = d * h - e * g;
    const float det = a * c11 + b * c12 + c * c13;
    const float r = 1.0f / det;
    out->_11 = c11 * r;
    out->_12 = (c * h - b * i) * r;
    out->_13 = (b * f - c * e) * r;
    out->_14 = 0.0f;
    out->_21 = c12 * r;
    out->_22 = (a * i - c * g) * r;
    out->_23 = (c * d - a * f) * r;
    out->_24 = 0.0f;
    out->_31 = c13 * r;
    out->_32 = (b * g - a * h) * r;
    out->_33 = (a * e - b * d) * r;
    out->_34 = 0.0f;
}

void MatrixInverseAffine(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    D3DXMATRIX temp;
    MatrixInverse3x3(&temp, in);
    D3DXVECTOR4 translation = -Row(in, 3);
    TransformDirection(&Row(&temp, 3), translation, &temp);
    temp._44 = 1.0f;
    *out = temp;
}

void MatrixInverseRigid(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    D3DXMATRIX temp;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            temp.m[i][j] = in->m[j][i];
        temp.m[i][3] = in->m[i][3];
    }
    D3DXVECTOR4 translation;
    TransformDirection(&translation, Row(in, 3), &temp);
    Row(&temp, 3) = -translation;
    temp._44 = 1.0f;
    *out = temp;
}

void VectorSolve3x3(D3DXVECTOR4* out, const D3DXMATRIX* m, const D3DXVECTOR4* v)
{
    // out x M = v, so with the columns of M: out . column j = v_j.
    const float a = m->_11, b = m->_12, c = m->_13;
    const float d = m->_21, e = m->_22, f = m->_23;
    const float g = m->_31, h = m->_32, i = m->_33;
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const float x = v->x, y = v->y, z = v->z;
    // Rows of the transposed system: (a d g | x), (b e h | y), (c f i | z).
    const float detX = x * (e * i - f * h) - d * (y * i - h * z) + g * (y * f - e * z);
    const float detY = a * (y * i - h * z) - x * (b * i - h * c) + g * (b * z - y * c);
    const float detZ = a * (e * z - y * f) - d * (b * z - y * c) + x * (b * f - e * c);
    out->x = detX / det;
    out->y = detY / det;
    out->z = detZ / det;
}

void Transpose3x3(D3DXMATRIX* m)
{
    std::swap(m->_12, m->_21);
    std::swap(m->_13, m->_31);
    std::swap(m->_23, m->_32);
}

void SetRotationIdentity(D3DXMATRIX* m)
{
    Row(m, 0) = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
    Row(m, 1) = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
    Row(m, 2) = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
}

void MatrixRotateYZ(D3DXMATRIX* out, const D3DXMATRIX* in, float c, float s)
{
    const D3DXVECTOR4 r1 = Row(in, 1), r2 = Row(in, 2);
    Row(out, 0) = Row(in, 0);
    Row(out, 1) = r1 * c + r2 * s;
    Row(out, 2) = r2 * c - r1 * s;
}

void MatrixRotateYZInPlace(D3DXMATRIX* m, float c, float s)
{
    const D3DXVECTOR4 r1 = Row(m, 1), r2 = Row(m, 2);
    Row(m, 1) = r1 * c + r2 * s;
    Row(m, 2) = r2 * c - r1 * s;
}

void MatrixRotateZX(D3DXMATRIX* out, const D3DXMATRIX* in, float c, float s)
{
    const D3DXVECTOR4 r0 = Row(in, 0), r2 = Row(in, 2);
    Row(out, 1) = Row(in, 1);
    Row(out, 2) = r2 * c + r0 * s;
    Row(out, 0) = r0 * c - r2 * s;
}

void MatrixRotateXY(D3DXMATRIX* out, const D3DXMATRIX* in, float c, float s)
{
    const D3DXVECTOR4 r0 = Row(in, 0), r1 = Row(in, 1);
    Row(out, 2) = Row(in, 2);
    Row(out, 0) = r0 * c + r1 * s;
    Row(out, 1) = r1 * c - r0 * s;
}

void MatrixRotateXYInPlace(D3DXMATRIX* m, float c, float s)
{
    const D3DXVECTOR4 r0 = Row(m, 0), r1 = Row(m, 1);
    Row(m, 0) = r0 * c + r1 * s;
    Row(m, 1) = r1 * c - r0 * s;
}

void MatrixRotationAxisCS(D3DXMATRIX* out, const D3DXVECTOR4* axis, float c, float s)
{
    const float x = axis->x, y = axis->y, z = axis->z;
    const float t = 1.0f - c;
    const float w = axis->w * t;
    Row(out, 0) = D3DXVECTOR4(x * x * t + c, x * y * t + z * s, x * z * t - y * s, w * x);
    Row(out, 1) = D3DXVECTOR4(x * y * t - z * s, y * y * t + c, y * z * t + x * s, w * y);
    Row(out, 2) = D3DXVECTOR4(x * z * t + y * s, y * z * t - x * s, z * z * t + c, w * z);
}

void MatrixRotationAxisCSFull(D3DXMATRIX* out, const D3DXVECTOR4* axis, float c, float s)
{
    MatrixRotationAxisCS(out, axis, c, s);
    Row(out, 3) = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
}

void MatrixRotateAxisAngle(D3DXMATRIX* m, const D3DXVECTOR4* axis, float angle)
{
    float sh, ch;
    SinCosHalfAngle(&sh, &ch, angle);
    MatrixRotationAxisCS(m, axis, 1.0f - 2.0f * sh * sh, 2.0f * sh * ch);
}

void VectorRotateAxis(D3DXVECTOR4* out, const D3DXVECTOR4* axis, const D3DXVECTOR4* v, float c, float s)
{
    float cross[3];
    Cross3(cross, &axis->x, &v->x);
    const float d = Dot3(&axis->x, &v->x) * (1.0f - c);
    const float w = v->w;
    const float x = v->x * c + cross[0] * s + axis->x * d;
    const float y = v->y * c + cross[1] * s + axis->y * d;
    const float z = v->z * c + cross[2] * s + axis->z * d;
    *out = D3DXVECTOR4(x, y, z, w);
}

void MatrixRotationXYZ(D3DXMATRIX* m, float x, float y, float z)
{
    D3DXMATRIX rx, ry, rz, r;
    D3DXMatrixRotationX(&rx, x);
    D3DXMatrixRotationY(&ry, y);
    D3DXMatrixRotationZ(&rz, z);
    D3DXMatrixMultiply(&r, &rx, &ry);
    D3DXMatrixMultiply(&r, &r, &rz);
    for (int i = 0; i < 3; ++i)
        Row(m, i) = Row(&r, i);
}

void MatrixScaleRotationPosition(D3DXMATRIX* out, float sx, float sy, float sz, float ax, float ay,
                                 float az, const D3DXVECTOR4* position)
{
    MatrixRotationXYZ(out, ax, ay, az);
    Row(out, 0) *= sx;
    Row(out, 1) *= sy;
    Row(out, 2) *= sz;
    Row(out, 3) = *position;
}

void MatrixScaleRotationTranslation(D3DXMATRIX* out, float sx, float sy, float sz, float ax, float ay,
                                    float az, float tx, float ty, float tz)
{
    const D3DXVECTOR4 position(tx, ty, tz, 1.0f);
    MatrixScaleRotationPosition(out, sx, sy, sz, ax, ay, az, &position);
}

void MatrixFromQuaternion(D3DXMATRIX* m, const D3DXQUATERNION* q)
{
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    Row(m, 0) = D3DXVECTOR4(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y, 0.0f);
    Row(m, 1) = D3DXVECTOR4(2 * x * y - 2 * w * z, 1 - 2 * z * z - 2 * x * x, 2 * y * z + 2 * w * x, 0.0f);
    Row(m, 2) = D3DXVECTOR4(2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0.0f);
}

void QuaternionFromAngles(D3DXQUATERNION* q, float x, float y, float z)
{
    const D3DXQUATERNION qx(sinf(x * 0.5f), 0.0f, 0.0f, cosf(x * 0.5f));
    const D3DXQUATERNION qy(0.0f, sinf(y * 0.5f), 0.0f, cosf(y * 0.5f));
    const D3DXQUATERNION qz(0.0f, 0.0f, sinf(z * 0.5f), cosf(z * 0.5f));
    // Rotation about X first, then Y, then Z (row vectors).
    D3DXQUATERNION xy;
    QuaternionProduct(&xy, &qy, &qx);
    QuaternionProduct(q, &qz, &xy);
}

void QuaternionProduct(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    D3DXQuaternionMultiply(out, b, a);
}

void QuaternionScaleAngle(D3DXQUATERNION* q, float t)
{
    const float axisLength = sqrtf(q->x * q->x + q->y * q->y + q->z * q->z);
    if (axisLength <= kEpsilon)
        return;
    const float half = atan2f(axisLength, q->w);
    const float scaled = half * t;
    const float k = sinf(scaled) / axisLength;
    q->x *= k;
    q->y *= k;
    q->z *= k;
    q->w = cosf(scaled);
}

void QuaternionSlerpTo(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b, float t)
{
    D3DXQuaternionSlerp(out, a, b, t);
}

void VectorRotateQuaternion(D3DXVECTOR4* out, const D3DXQUATERNION* q, const D3DXVECTOR4* v)
{
    float t[3], u[3];
    Cross3(t, &q->x, &v->x);
    t[0] *= 2.0f;
    t[1] *= 2.0f;
    t[2] *= 2.0f;
    Cross3(u, &q->x, t);
    const float w = v->w;
    *out = D3DXVECTOR4(v->x + q->w * t[0] + u[0], v->y + q->w * t[1] + u[1], v->z + q->w * t[2] + u[2], w);
}

BOOL PlaneIntersectRay(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* ray)
{
    float t;
    if (!PlaneIntersect(plane, out, ray, &t) || t < 0.0f)
        return FALSE;
    PlaneIntersectPoint(out, ray, t);
    return TRUE;
}

BOOL PlaneIntersectLine(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* ray)
{
    float t;
    if (!PlaneIntersect(plane, out, ray, &t))
        return FALSE;
    PlaneIntersectPoint(out, ray, t);
    return TRUE;
}

BOOL PlaneIntersectSegment(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* ray)
{
    float t;
    if (!PlaneIntersect(plane, out, ray, &t) || t < 0.0f || t > 1.0f)
        return FALSE;
    PlaneIntersectPoint(out, ray, t);
    return TRUE;
}

void PlaneProjectVector(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* v)
{
    const float d = PlaneDotNormal(plane, v);
    *out = D3DXVECTOR4(v->x - plane->a * d, v->y - plane->b * d, v->z - plane->c * d, v->w);
}

void PlaneReflectPoint(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* p)
{
    const float d = 2.0f * PlaneDot4(plane, p);
    *out = D3DXVECTOR4(p->x - plane->a * d, p->y - plane->b * d, p->z - plane->c * d, p->w);
}

void PlaneReflectVector(const D3DXPLANE* plane, D3DXVECTOR4* out, const D3DXVECTOR4* v)
{
    const float d = 2.0f * PlaneDotNormal(plane, v);
    *out = D3DXVECTOR4(v->x - plane->a * d, v->y - plane->b * d, v->z - plane->c * d, v->w);
}

void MatrixFromDirection(D3DXMATRIX* m, const D3DXVECTOR4* dir, const D3DXVECTOR4* up)
{
    float row2[3] = {dir->x, dir->y, dir->z};
    Normalize3(row2);
    float row0[3];
    Cross3(row0, &up->x, &dir->x);
    if (fabsf(row0[0]) < kEpsilon && fabsf(row0[1]) < kEpsilon && fabsf(row0[2]) < kEpsilon)
    {
        const float ax = fabsf(up->x), ay = fabsf(up->y), az = fabsf(up->z);
        if ((ay <= ax && az <= ay) || (ay > ax && az <= ax))
        {
            row0[0] = up->y;
            row0[1] = -up->x;
            row0[2] = 0.0f;
        }
        else if (ay <= ax && az > ay)
        {
            row0[0] = -up->z;
            row0[1] = 0.0f;
            row0[2] = up->x;
        }
        else
        {
            row0[0] = 0.0f;
            row0[1] = up->z;
            row0[2] = -up->y;
        }
    }
    Normalize3(row0);
    float row1[3];
    Cross3(row1, row2, row0);
    Row(m, 0) = D3DXVECTOR4(row0[0], row0[1], row0[2], 0.0f);
    Row(m, 1) = D3DXVECTOR4(row1[0], row1[1], row1[2], 0.0f);
    Row(m, 2) = D3DXVECTOR4(row2[0], row2[1], row2[2], 0.0f);
}

void QuaternionFromVectors(D3DXQUATERNION* q, const D3DXVECTOR4* a, const D3DXVECTOR4* b)
{
    const float d = Dot3(&a->x, &b->x);
    float c[3];
    Cross3(c, &a->x, &b->x);
    const BOOL negligible = fabsf(c[0]) < kEpsilon && fabsf(c[1]) < kEpsilon && fabsf(c[2]) < kEpsilon;
    if (d > 1.0f || (negligible && d >= 0.0f))
    {
        *q = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    if (!negligible && d > -0.999999f)
    {
        const float w = sqrtf((d + 1.0f) * 0.5f);
        const float k = 1.0f / (2.0f * w);
        *q = D3DXQUATERNION(c[0] * k, c[1] * k, c[2] * k, w);
        return;
    }
    float e[3] = {0.0f, 0.0f, 0.0f};
    if (fabsf(a->y) > fabsf(a->x))
        e[0] = 1.0f;
    else if (fabsf(a->y) < fabsf(a->z))
        e[1] = 1.0f;
    else
        e[2] = 1.0f;
    float axis[3];
    Cross3(axis, e, &a->x);
    Normalize3(axis);
    *q = D3DXQUATERNION(axis[0], axis[1], axis[2], 0.0f);
}

void MatrixToRotationVector(D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    const float s = 1.0f + m->_11 + m->_22 + m->_33;
    float r[3] = {m->_23 - m->_32, m->_31 - m->_13, m->_12 - m->_21};
    if (s < kEpsilon)
    {
        Normalize3(r);
        *v = D3DXVECTOR4(r[0] * kPi, r[1] * kPi, r[2] * kPi, 0.0f);
        return;
    }
    float k;
    if (s >= 2.478f)
        k = 2.0f / s;
    else
        k = (kPi - sqrtf(s)) / sqrtf((4.0f - s) * s);
    *v = D3DXVECTOR4(r[0] * k, r[1] * k, r[2] * k, 0.0f);
}

void SinCosHalfAngle(float* sinOut, float* cosOut, float angle)
{
    const float twoPi = 2.0f * kPi;
    const float h = angle - floorf((angle + kPi) / twoPi) * twoPi;
    const float h2 = h * h;
    *sinOut = h * (0.5f - h2 * (1.0f / 48.0f - h2 * (1.0f / 3840.0f - h2 * (1.0f / 645120.0f))));
    *cosOut = 1.0f - h2 * (1.0f / 8.0f - h2 * (1.0f / 384.0f - h2 * (1.0f / 46080.0f)));
}

void CurveSegment::InitLinear(float start, const D3DXVECTOR4* value, const D3DXVECTOR4* slope)
{
    t0 = start;
    Row(&rows, 0) = *slope;
    Row(&rows, 1) = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    Row(&rows, 2) = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    Row(&rows, 3) = *value;
}

void CurveSegment::InitHermite(float start, const D3DXVECTOR4* p0, const D3DXVECTOR4* m0, float end,
                               const D3DXVECTOR4* p1, const D3DXVECTOR4* m1)
{
    const float h = end - start;
    D3DXMATRIX system(1.0f, 0.0f, 0.0f, 0.0f,
                      h, h * h, h * h * h, 0.0f,
                      1.0f, 2.0f * h, 3.0f * h * h, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f);
    D3DXMATRIX inverse;
    MatrixInverse3x3(&inverse, &system);
    D3DXMATRIX values;
    Row(&values, 0) = *m0;
    Row(&values, 1) = *p1 - *p0;
    Row(&values, 2) = *m1;
    Row(&values, 3) = *p0;
    MatrixTransformAxes4(&rows, &values, &inverse);
    t0 = start;
}

void CurveSegment::Evaluate(D3DXVECTOR4* out, float t) const
{
    const float u = t - t0;
    *out = Row(&rows, 3) + u * (Row(&rows, 0) + u * (Row(&rows, 1) + u * Row(&rows, 2)));
}

void CurveSegment::Derivative(D3DXVECTOR4* out, float t) const
{
    const float u = t - t0;
    *out = Row(&rows, 0) + u * (2.0f * Row(&rows, 1) + 3.0f * u * Row(&rows, 2));
}

void CurveSegment::SecondDerivative(D3DXVECTOR4* out, float t) const
{
    const float u = t - t0;
    *out = 2.0f * Row(&rows, 1) + 6.0f * u * Row(&rows, 2);
}

namespace
{
const int kMtWords = 624;
const int kMtShift = 397;
const UINT kDefaultSeed = 4357;
UINT g_mt[kMtWords];
int g_mtIndex = kMtWords + 1;  // the first draw seeds with the default
}

void RandomSeed(UINT seed)
{
    for (int i = 0; i < kMtWords; ++i)
    {
        g_mt[i] = seed & 0xFFFF0000u;
        seed = 69069u * seed + 1u;
        g_mt[i] |= seed >> 16;
        seed = 69069u * seed + 1u;
    }
    g_mtIndex = kMtWords;
}

UINT GetRandomUInt()
{
    static const UINT mag01[2] = {0x0u, 0x9908B0DFu};
    const UINT upper = 0x80000000u, lower = 0x7FFFFFFFu;
    if (g_mtIndex >= kMtWords)
    {
        if (g_mtIndex == kMtWords + 1)
            RandomSeed(kDefaultSeed);
        int k = 0;
        for (; k < kMtWords - kMtShift; ++k)
        {
            const UINT y = (g_mt[k] & upper) | (g_mt[k + 1] & lower);
            g_mt[k] = g_mt[k + kMtShift] ^ (y >> 1) ^ mag01[y & 1];
        }
        for (; k < kMtWords - 1; ++k)
        {
            const UINT y = (g_mt[k] & upper) | (g_mt[k + 1] & lower);
            g_mt[k] = g_mt[k + (kMtShift - kMtWords)] ^ (y >> 1) ^ mag01[y & 1];
        }
        const UINT y = (g_mt[kMtWords - 1] & upper) | (g_mt[0] & lower);
        g_mt[kMtWords - 1] = g_mt[kMtShift - 1] ^ (y >> 1) ^ mag01[y & 1];
        g_mtIndex = 0;
    }
    UINT y = g_mt[g_mtIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

float GetRandomFloat()
{
    const volatile float value = (float)GetRandomUInt();
    return value * 2.3283064e-10f;
}
