// The engine's camera: eye, target and up with the view matrix derived from
// them (right-handed, row vectors, looking down view-space -z), and the
// projection values the device reads once a frame.
#pragma once

#include "engine/objects/3DObject.h"

class CCamera : public CAttachment
{
public:
    static UINT s_typeId;

    CCamera();
    // Passes that draw from a changed view (reflections, ripples) work on a
    // copy: view matrix, eye, target, up and the four projection values.
    CCamera(const CCamera& other);
    CCamera& operator=(const CCamera& other) = default;
    virtual ~CCamera() {}

    // ITypeID
    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId; }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return id == s_typeId ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override
    {
        return id == s_typeId ? dynamic_cast<const void*>(this) : NULL;
    }

    // Attachment: the world matrix is the rigid inverse of the view; the
    // inverse forms give the view matrix itself. The point is ignored.
    void GetMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseMatrix(D3DXMATRIX* out, int point) override;
    void GetRigidMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseRigidMatrix(D3DXMATRIX* out, int point) override;

    virtual void SetTarget(const D3DXVECTOR4* target);
    virtual void SetEyeTarget(const D3DXVECTOR4* eye, const D3DXVECTOR4* target);
    virtual void SetLookAt(const D3DXVECTOR4* eye, const D3DXVECTOR4* target, const D3DXVECTOR4* up);
    virtual void SetDirection(const D3DXVECTOR4* dir);
    virtual void SetEye(const D3DXVECTOR4* eye);
    virtual void MoveEye(const D3DXVECTOR4* delta);
    virtual void MoveTo(const D3DXVECTOR4* point);
    virtual void PanAtTarget(float a, float b);
    virtual void PanAtPoint(float a, float b, const D3DXVECTOR4* point);
    virtual void Translate(const D3DXVECTOR4* delta);
    virtual void Turn(float a, float b);
    virtual void TurnAbout(float a, float b, const D3DXVECTOR4* point);
    virtual void Zoom(float factor);

    void UpdateView();
    void SetProjection(float fov, float aspect, float nearZ, float farZ);
    void SetNearFar(float nearZ, float farZ);
    void BlendFieldOfView(float fov, float t);
    void Roll(float angle);
    float GetRollAngle(const D3DXVECTOR4* referenceUp) const;
    void GetScreenRay(D3DXVECTOR4* dir, int x, int y, UINT width, UINT height) const;
    BOOL PickPlanePoint(D3DXVECTOR4* out, int x, int y, UINT width, UINT height,
                        const D3DXPLANE* plane) const;
    void Reflect(const D3DXPLANE* plane);

    const D3DXMATRIX& GetViewMatrix() const { return m_view; }
    const D3DXVECTOR4& GetEye() const { return m_eye; }
    const D3DXVECTOR4& GetTarget() const { return m_target; }
    const D3DXVECTOR4& GetUp() const { return m_up; }
    float GetViewScale() const { return m_viewScale; }
    float GetAspect() const { return m_aspect; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }

    D3DXMATRIX m_view;
    D3DXVECTOR4 m_eye;
    D3DXVECTOR4 m_target;
    D3DXVECTOR4 m_up;
    float m_viewScale;  // 2 tan(fov / 2)
    float m_aspect;     // on top of the screen's width / height
    float m_near;
    float m_far;

protected:
    // The camera's axes: the transposed rotation of the view matrix.
    void GetAxes(D3DXMATRIX* axes) const;
    void GetTurnQuaternion(D3DXQUATERNION* q, float a, float b) const;
};
