#include "engine/objects/Camera.h"

#include <cmath>

#include "engine/objects/EngineMath.h"

UINT CCamera::s_typeId = NextTypeId();

namespace
{
inline D3DXVECTOR4& Row(D3DXMATRIX& m, int i)
{
    return *reinterpret_cast<D3DXVECTOR4*>(m.m[i]);
}

inline float Distance3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

// Rotation quaternion of an axis (normalised here; a zero axis stays zero,
// which gives the identity for a zero angle).
D3DXQUATERNION AxisAngleQuaternion(D3DXVECTOR3 axis, float angle)
{
    const float length = D3DXVec3Length(&axis);
    if (length > 0.0f)
        axis /= length;
    const float s = sinf(angle * 0.5f);
    return D3DXQUATERNION(axis.x * s, axis.y * s, axis.z * s, cosf(angle * 0.5f));
}

void BuildFrame(D3DXMATRIX* m, const D3DXVECTOR4& eye, const D3DXVECTOR4& target, const D3DXVECTOR4& up)
{
    const D3DXVECTOR4 dir = eye - target;
    MatrixFromDirection(m, &dir, &up);
    m->_41 = eye.x;
    m->_42 = eye.y;
    m->_43 = eye.z;
    m->_44 = 1.0f;
}
}  // namespace

CCamera::CCamera()
    : m_eye(0.0f, 0.0f, 0.0f, 1.0f), m_target(0.0f, 0.0f, -1.0f, 1.0f), m_up(0.0f, 1.0f, 0.0f, 0.0f),
      m_viewScale(2.0f * tanf(D3DX_PI / 8.0f)), m_aspect(1.0f), m_near(10.0f), m_far(1000.0f)
{
    UpdateView();
}

CCamera::CCamera(const CCamera& other)
    : CAttachment(other), m_view(other.m_view), m_eye(other.m_eye), m_target(other.m_target), m_up(other.m_up),
      m_viewScale(other.m_viewScale), m_aspect(other.m_aspect), m_near(other.m_near), m_far(other.m_far)
{
}

void CCamera::UpdateView()
{
    D3DXMATRIX m;
    BuildFrame(&m, m_eye, m_target, m_up);
    MatrixInverseRigid(&m_view, &m);
}

void CCamera::GetAxes(D3DXMATRIX* axes) const
{
    *axes = m_view;
    Transpose3x3(axes);
}

void CCamera::GetMatrix(D3DXMATRIX* out, int)
{
    MatrixInverseRigid(out, &m_view);
}

void CCamera::GetRigidMatrix(D3DXMATRIX* out, int point)
{
    GetMatrix(out, point);
}

void CCamera::GetInverseMatrix(D3DXMATRIX* out, int)
{
    *out = m_view;
}

void CCamera::GetInverseRigidMatrix(D3DXMATRIX* out, int)
{
    *out = m_view;
}

void CCamera::SetTarget(const D3DXVECTOR4* target)
{
    m_target = *target;
    UpdateView();
}

void CCamera::SetEyeTarget(const D3DXVECTOR4* eye, const D3DXVECTOR4* target)
{
    m_eye = *eye;
    m_target = *target;
    UpdateView();
}

void CCamera::SetLookAt(const D3DXVECTOR4* eye, const D3DXVECTOR4* target, const D3DXVECTOR4* up)
{
    m_eye = *eye;
    m_target = *target;
    m_up = *up;
    UpdateView();
}

void CCamera::SetDirection(const D3DXVECTOR4* dir)
{
    const float d = Distance3(m_eye, m_target);
    m_target.x = m_eye.x + dir->x * d;
    m_target.y = m_eye.y + dir->y * d;
    m_target.z = m_eye.z + dir->z * d;
    m_target.w = m_eye.w;
    UpdateView();
}

void CCamera::SetEye(const D3DXVECTOR4* eye)
{
    m_eye = *eye;
    UpdateView();
}

void CCamera::MoveEye(const D3DXVECTOR4* delta)
{
    m_eye += *delta;
    UpdateView();
}

void CCamera::MoveTo(const D3DXVECTOR4* point)
{
    const D3DXVECTOR4 delta = *point - m_eye;
    m_eye = *point;
    m_target += delta;
    UpdateView();
}

void CCamera::PanAtTarget(float a, float b)
{
    const D3DXVECTOR4 point = m_target;
    PanAtPoint(a, b, &point);
}

void CCamera::PanAtPoint(float a, float b, const D3DXVECTOR4* point)
{
    const float s = Distance3(m_eye, *point) * m_viewScale;
    D3DXMATRIX axes;
    GetAxes(&axes);
    const D3DXVECTOR4 delta = Row(axes, 0) * (-s * a) + Row(axes, 1) * (s * b);
    const D3DXVECTOR4 worldDelta(delta.x, delta.y, delta.z, 0.0f);
    Translate(&worldDelta);
}

void CCamera::Translate(const D3DXVECTOR4* delta)
{
    m_eye += *delta;
    m_target += *delta;
    UpdateView();
}

void CCamera::GetTurnQuaternion(D3DXQUATERNION* q, float a, float b) const
{
    D3DXMATRIX axes;
    GetAxes(&axes);
    const D3DXVECTOR3 right(axes._11, axes._12, axes._13);
    const D3DXVECTOR3 up(axes._21, axes._22, axes._23);
    const D3DXVECTOR3 axis = right * -b - up * a;
    *q = AxisAngleQuaternion(axis, D3DX_PI * sqrtf(a * a + b * b));
}

void CCamera::Turn(float a, float b)
{
    D3DXQUATERNION q;
    GetTurnQuaternion(&q, a, b);
    const D3DXVECTOR4 offset = m_eye - m_target;
    D3DXVECTOR4 rotated;
    VectorRotateQuaternion(&rotated, &q, &offset);
    m_eye = m_target + rotated;
    UpdateView();
}

void CCamera::TurnAbout(float a, float b, const D3DXVECTOR4* point)
{
    D3DXQUATERNION q;
    GetTurnQuaternion(&q, a, b);
    const D3DXVECTOR4 eyeOffset = m_eye - *point;
    const D3DXVECTOR4 targetOffset = m_target - *point;
    D3DXVECTOR4 rotated;
    VectorRotateQuaternion(&rotated, &q, &eyeOffset);
    m_eye = *point + rotated;
    VectorRotateQuaternion(&rotated, &q, &targetOffset);
    m_target = *point + rotated;
    UpdateView();
}

void CCamera::Zoom(float factor)
{
    m_eye.x = m_target.x + (m_eye.x - m_target.x) * factor;
    m_eye.y = m_target.y + (m_eye.y - m_target.y) * factor;
    m_eye.z = m_target.z + (m_eye.z - m_target.z) * factor;
    m_eye.w = m_target.w;
    UpdateView();
}

void CCamera::SetProjection(float fov, float aspect, float nearZ, float farZ)
{
    float s, c;
    SinCosHalfAngle(&s, &c, fov);
    m_viewScale = 2.0f * s / c;
    m_aspect = aspect;
    m_near = nearZ;
    m_far = farZ;
}

void CCamera::SetNearFar(float nearZ, float farZ)
{
    m_near = nearZ;
    m_far = farZ;
}

void CCamera::BlendFieldOfView(float fov, float t)
{
    float s, c;
    SinCosHalfAngle(&s, &c, fov);
    m_viewScale = t * 2.0f * s / c + (1.0f - t) * m_viewScale;
}

void CCamera::Roll(float angle)
{
    float sh, ch;
    SinCosHalfAngle(&sh, &ch, -angle);
    const float c = 1.0f - 2.0f * sh * sh;
    const float s = 2.0f * sh * ch;
    D3DXMATRIX axes;
    GetAxes(&axes);
    const D3DXVECTOR4 back = Row(axes, 2);
    VectorRotateAxis(&m_up, &back, &m_up, c, s);
    MatrixRotateXYInPlace(&axes, c, s);
    Transpose3x3(&axes);
    const D3DXVECTOR3 negatedEye(-m_eye.x, -m_eye.y, -m_eye.z);
    D3DXVECTOR3 translation;
    D3DXVec3TransformNormal(&translation, &negatedEye, &axes);
    m_view = axes;
    m_view._41 = translation.x;
    m_view._42 = translation.y;
    m_view._43 = translation.z;
    m_view._44 = 1.0f;
}

float CCamera::GetRollAngle(const D3DXVECTOR4* referenceUp) const
{
    double d[3] = {m_eye.x - m_target.x, m_eye.y - m_target.y, m_eye.z - m_target.z};
    const double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > 0.0)
    {
        d[0] /= len;
        d[1] /= len;
        d[2] /= len;
    }
    const double up[3] = {m_up.x, m_up.y, m_up.z};
    const double ref[3] = {referenceUp->x, referenceUp->y, referenceUp->z};
    const double du = d[0] * up[0] + d[1] * up[1] + d[2] * up[2];
    const double dr = d[0] * ref[0] + d[1] * ref[1] + d[2] * ref[2];
    double u[3], r[3];
    for (int i = 0; i < 3; ++i)
    {
        u[i] = up[i] - d[i] * du;
        r[i] = ref[i] - d[i] * dr;
    }
    const double cross[3] = {r[1] * u[2] - r[2] * u[1], r[2] * u[0] - r[0] * u[2], r[0] * u[1] - r[1] * u[0]};
    const double sine = d[0] * cross[0] + d[1] * cross[1] + d[2] * cross[2];
    const double cosine = r[0] * u[0] + r[1] * u[1] + r[2] * u[2];
    return (float)atan2(sine, cosine);
}

void CCamera::GetScreenRay(D3DXVECTOR4* dir, int x, int y, UINT width, UINT height) const
{
    const D3DXVECTOR3 v((x - width * 0.5f) * m_aspect * m_viewScale, (height * 0.5f - y) * m_viewScale,
                        -(float)height);
    D3DXMATRIX axes;
    GetAxes(&axes);
    D3DXVECTOR3 world;
    D3DXVec3TransformNormal(&world, &v, &axes);
    D3DXVec3Normalize(&world, &world);
    *dir = D3DXVECTOR4(world.x, world.y, world.z, 0.0f);
}

BOOL CCamera::PickPlanePoint(D3DXVECTOR4* out, int x, int y, UINT width, UINT height,
                             const D3DXPLANE* plane) const
{
    D3DXVECTOR4 ray[2];
    ray[0] = m_eye;
    GetScreenRay(&ray[1], x, y, width, height);
    return PlaneIntersectRay(plane, out, ray);
}

void CCamera::Reflect(const D3DXPLANE* plane)
{
    PlaneReflectPoint(plane, &m_eye, &m_eye);
    PlaneReflectPoint(plane, &m_target, &m_target);
    PlaneReflectVector(plane, &m_up, &m_up);
    D3DXMATRIX m;
    BuildFrame(&m, m_eye, m_target, m_up);
    // The mirror flips the handedness; negating the right axis restores it.
    m._11 = -m._11;
    m._12 = -m._12;
    m._13 = -m._13;
    MatrixInverseRigid(&m_view, &m);
}
