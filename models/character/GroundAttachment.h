// The point under a character model, tilted to the ground: the character's
// cloth collides with it and effects can follow it. Its matrix and its rigid
// matrix are one and the same ground matrix.
#pragma once

#include "engine/objects/3DObject.h"

class CMvCharacterModel;

class CMvGroundAttachment : public CAttachment
{
public:
    static UINT s_typeId;

    explicit CMvGroundAttachment(CMvCharacterModel* owner) : m_pOwner(owner) {}
    virtual ~CMvGroundAttachment() {}

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId; }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return id == s_typeId ? this : NULL; }
    const void* CastTo(UINT id) const override { return id == s_typeId ? this : NULL; }

    // The ground matrix (the point is ignored): with a character on ground,
    // row 1 is the ground normal leaning back against the model's forward
    // direction by half, row 2 across it from the model's side row, row 0
    // completes them, row 3 is the model's position. Without a character or
    // outside ground: identity axes at the model's position.
    void GetMatrix(D3DXMATRIX* out, int point) override;
    void GetRigidMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseRigidMatrix(D3DXMATRIX* out, int point) override;

    CMvCharacterModel* GetOwner() const { return m_pOwner; }

private:
    CMvCharacterModel* m_pOwner;
};
