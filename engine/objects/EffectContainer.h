// One element of a running effect: a placed, timed container of effect
// pieces. It is itself a connector (its matrix, optionally carried by what
// it follows) that gives its pieces their frame of reference; it starts,
// advances, stops and ends them, forwards commands and hands their render
// items to the effect system.
#pragma once

#include "engine/objects/3DObject.h"

class CEffectCamera;
class CEffectMemory;
class IEffectEngine;
class IEffectPiece;

class CEffectContainer : public orx::IConnector
{
public:
    static UINT s_typeId;

    enum
    {
        kActive = 0x1,
        kPlaying = 0x2,
        kVisible = 0x1,  // draw flags
        kConnectionCount = 10,
    };

    CEffectContainer();
    virtual ~CEffectContainer();

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId; }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    void GetMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseMatrix(D3DXMATRIX* out, int point) override;
    void TransformVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) override;
    void MultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    // block: the element's bytes in the effect data (size bytes from there).
    virtual BOOL Build(const BYTE* block, size_t size, CEffectMemory* memory);

    void SetActive(BOOL on);
    void Start(const void* data);
    void Stop();
    void Terminate();
    void Update(float dt);
    BOOL IsFinished();
    void SubmitPieces(IEffectEngine* system, CEffectCamera* camera);
    void SetVisible(BOOL on);
    void* GetConnection(int i) const;
    void SetConnection(int i, void* object);
    void DestroyPieces();
    // Low byte: the command; second byte non-zero: for the pieces; third
    // byte: the piece (255 every piece).
    void Command(int code, const void* data);

    void SetConnector(orx::IConnector* connector, UINT pointBase);

    float m_time;
    float m_delay;
    float m_endTime;
    DWORD m_flags;
    D3DXMATRIX m_matrix;
    DWORD m_effectId;
    CEffectMemory* m_pMemory;
    IEffectPiece** m_pPieces;
    int m_pieceCount;
    orx::IConnector* m_pConnector;
    UINT m_connectorPointBase;
    void* m_connections[kConnectionCount];
    DWORD m_drawFlags;

private:
    CEffectContainer(const CEffectContainer&);
    CEffectContainer& operator=(const CEffectContainer&);
};
