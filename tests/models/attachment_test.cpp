// Attachment points of model objects and the ground point under a
// character model: every operation of the attachment set against the D3DX
// products of the point's two base matrices, the point resolution, the
// rigid form of a scaled node, and the material's specular switch.
#include <gtest/gtest.h>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/EngineMath.h"
#include "engine/objects/ModelObject.h"
#include "models/character/GroundAttachment.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "tests/models/RecordingModelScene.h"

namespace
{
void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, const char* what)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(expected.m[i][j], actual.m[i][j], 1e-4f) << what << " [" << i << "][" << j << "]";
}

void ExpectVectorNear(const D3DXVECTOR4& expected, const D3DXVECTOR4& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
    EXPECT_NEAR(expected.w, actual.w, 1e-4f) << what;
}

float RowLength(const D3DXMATRIX& m, int row)
{
    return sqrtf(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

// A model placed at (10, 0, 5) turned about y, with two nodes: node 0 scaled
// by 2 and turned, node 1 plain.
class CTwoNodeModel : public CModelObject
{
public:
    CTwoNodeModel()
    {
        D3DXMATRIX world;
        D3DXMatrixRotationY(&world, 0.6f);
        world._41 = 10.0f;
        world._43 = 5.0f;
        SetMatrix(&world);
        GetNodeSet().Allocate(2);
        D3DXMATRIX scale;
        D3DXMATRIX turn;
        D3DXMatrixScaling(&scale, 2.0f, 2.0f, 2.0f);
        D3DXMatrixRotationYawPitchRoll(&turn, 0.3f, -0.4f, 0.2f);
        GetNodeSet().m_pNodes[0].m_world = scale * turn;
        GetNodeSet().m_pNodes[0].m_world._41 = 1.0f;
        GetNodeSet().m_pNodes[0].m_world._42 = 2.0f;
        GetNodeSet().m_pNodes[0].m_world._43 = 3.0f;
        D3DXMatrixTranslation(&GetNodeSet().m_pNodes[1].m_world, -4.0f, 1.0f, 0.5f);
    }
};

// Every operation of the set for one point, checked against D3DX products
// of M (GetMatrix) and R (GetRigidMatrix).
void ExpectOperationSet(IAttachment* a, int point, const char* what)
{
    D3DXMATRIX m;
    D3DXMATRIX r;
    a->GetMatrix(&m, point);
    a->GetRigidMatrix(&r, point);
    D3DXMATRIX mInverse;
    D3DXMatrixInverse(&mInverse, NULL, &m);
    // The rigid inverse: the turn transposed and the translation moved back.
    D3DXMATRIX rInverse;
    D3DXMatrixTranspose(&rInverse, &r);
    rInverse._14 = rInverse._24 = rInverse._34 = 0.0f;
    const D3DXVECTOR3 t(r._41, r._42, r._43);
    D3DXVECTOR3 back;
    D3DXVec3TransformNormal(&back, &t, &rInverse);
    rInverse._41 = -back.x;
    rInverse._42 = -back.y;
    rInverse._43 = -back.z;
    rInverse._44 = 1.0f;

    D3DXMATRIX in;
    D3DXMatrixRotationYawPitchRoll(&in, -0.7f, 0.25f, 1.1f);
    in._41 = 3.0f;
    in._42 = -2.0f;
    in._43 = 7.0f;
    const D3DXVECTOR3 v(1.5f, -0.5f, 2.0f);

    D3DXMATRIX out;
    D3DXMATRIX expected;
    std::string name(what);

    // The connector's forms are the attachment's.
    orx::IConnector* connector = a;
    connector->GetMatrix(&out, point);
    ExpectMatrixNear(m, out, (name + " connector GetMatrix").c_str());
    connector->GetInverseMatrix(&out, point);
    ExpectMatrixNear(mInverse, out, (name + " GetInverseMatrix").c_str());
    a->GetInverseRigidMatrix(&out, point);
    ExpectMatrixNear(rInverse, out, (name + " GetInverseRigidMatrix").c_str());

    connector->MultiplyMatrix(&out, &in, point);
    ExpectMatrixNear(in * m, out, (name + " MultiplyMatrix").c_str());
    a->MultiplyRigidMatrix(&out, &in, point);
    ExpectMatrixNear(in * r, out, (name + " MultiplyRigidMatrix").c_str());
    a->PreMultiplyMatrix(&out, &in, point);
    ExpectMatrixNear(m * in, out, (name + " PreMultiplyMatrix").c_str());
    a->MultiplyInverseMatrix(&out, &in, point);
    ExpectMatrixNear(in * mInverse, out, (name + " MultiplyInverseMatrix").c_str());
    a->MultiplyInverseRigidMatrix(&out, &in, point);
    ExpectMatrixNear(in * rInverse, out, (name + " MultiplyInverseRigidMatrix").c_str());
    a->PreMultiplyInverseMatrix(&out, &in, point);
    ExpectMatrixNear(mInverse * in, out, (name + " PreMultiplyInverseMatrix").c_str());
    a->PreMultiplyInverseRigidMatrix(&out, &in, point);
    ExpectMatrixNear(rInverse * in, out, (name + " PreMultiplyInverseRigidMatrix").c_str());

    // Every row of R, translation included, turned by in's 3x3 part.
    a->RotateRigidMatrix(&out, &in, point);
    D3DXMATRIX turn = in;
    turn._41 = turn._42 = turn._43 = 0.0f;
    expected = r * turn;
    for (int row = 0; row < 4; ++row)
        expected.m[row][3] = r.m[row][3];
    ExpectMatrixNear(expected, out, (name + " RotateRigidMatrix").c_str());

    D3DXVECTOR4 vOut;
    D3DXVECTOR4 vExpected;
    connector->TransformVector(&vOut, &v, point);
    D3DXVec3Transform(&vExpected, &v, &m);
    ExpectVectorNear(vExpected, vOut, (name + " TransformVector").c_str());
    a->TransformInverseVector(&vOut, &v, point);
    D3DXVec3Transform(&vExpected, &v, &mInverse);
    ExpectVectorNear(vExpected, vOut, (name + " inverse TransformVector").c_str());
    D3DXVECTOR3 n;
    a->TransformNormal(&vOut, &v, point);
    D3DXVec3TransformNormal(&n, &v, &m);
    ExpectVectorNear(D3DXVECTOR4(n.x, n.y, n.z, 0.0f), vOut, (name + " TransformNormal").c_str());
    a->TransformInverseNormal(&vOut, &v, point);
    D3DXVec3TransformNormal(&n, &v, &mInverse);
    ExpectVectorNear(D3DXVECTOR4(n.x, n.y, n.z, 0.0f), vOut, (name + " inverse TransformNormal").c_str());
}
}  // namespace

TEST(AttachmentTest, ModelPointsResolveToNodesOrTheModelsOwnFrame)
{
    CTwoNodeModel model;
    D3DXMATRIX out;
    model.GetMatrix(&out, 1);
    ExpectMatrixNear(model.GetNodeSet().m_pNodes[1].m_world, out, "node 1");
    // Past the node count an unattached model answers its own world frame.
    model.GetMatrix(&out, 2);
    ExpectMatrixNear(model.GetWorldMatrix(), out, "point 2");
    model.GetMatrix(&out, 40);
    ExpectMatrixNear(model.GetWorldMatrix(), out, "point 40");

    // The rigid form of the node scaled by 2 has unit axes at the node's
    // place; its plain matrix keeps the scale.
    D3DXMATRIX rigid;
    model.GetRigidMatrix(&rigid, 0);
    model.GetMatrix(&out, 0);
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_NEAR(1.0f, RowLength(rigid, row), 1e-5f) << "rigid row " << row;
        EXPECT_NEAR(2.0f, RowLength(out, row), 1e-5f) << "plain row " << row;
    }
    EXPECT_FLOAT_EQ(1.0f, rigid._41);
    EXPECT_FLOAT_EQ(2.0f, rigid._42);
    EXPECT_FLOAT_EQ(3.0f, rigid._43);
    // Its forward and up rows keep the node's directions.
    EXPECT_NEAR(out._31 / 2.0f, rigid._31, 1e-5f);
    EXPECT_NEAR(out._33 / 2.0f, rigid._33, 1e-5f);

    ExpectOperationSet(&model, 0, "scaled node");
    ExpectOperationSet(&model, 1, "plain node");
    ExpectOperationSet(&model, 7, "own frame");
}

TEST(AttachmentTest, GroundPointLeansBackOnFlatGroundAndIsPlainOutsideAScene)
{
    CMvCharacterModel model(TRUE);
    CMvCharacter character;
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    world._41 = 100.0f;
    world._42 = 4.0f;
    world._43 = -30.0f;
    model.SetMatrix(&world);
    CMvGroundAttachment ground(&model);

    // Outside any scene, and in a scene without a character: identity axes
    // at the model's place.
    D3DXMATRIX expected = world;
    D3DXMATRIX out;
    ground.GetMatrix(&out, 0);
    ExpectMatrixNear(expected, out, "no scene");
    {
        CRecordingModelScene scene;
        ground.GetMatrix(&out, 3);
        ExpectMatrixNear(expected, out, "no character");
    }

    model.SetCharacter(&character);
    {
        CRecordingModelScene scene;
        scene.hasGround = FALSE;
        ground.GetMatrix(&out, 0);
        ExpectMatrixNear(expected, out, "scene without ground");

        scene.hasGround = TRUE;
        ground.GetMatrix(&out, 0);
        // Up (0, 1, 0) leans back against forward +z by half; the other rows
        // come from the normal itself.
        const float k = 1.0f / sqrtf(1.25f);
        EXPECT_NEAR(0.0f, out._21, 1e-5f);
        EXPECT_NEAR(k, out._22, 1e-5f);
        EXPECT_NEAR(-0.5f * k, out._23, 1e-5f);
        ExpectVectorNear(D3DXVECTOR4(1, 0, 0, 0), D3DXVECTOR4(out._11, out._12, out._13, out._14), "row 0");
        ExpectVectorNear(D3DXVECTOR4(0, 0, 1, 0), D3DXVECTOR4(out._31, out._32, out._33, out._34), "row 2");
        ExpectVectorNear(D3DXVECTOR4(100, 4, -30, 1), D3DXVECTOR4(out._41, out._42, out._43, out._44), "row 3");

        D3DXMATRIX rigid;
        ground.GetRigidMatrix(&rigid, 0);
        ExpectMatrixNear(out, rigid, "rigid is the same");
        ExpectOperationSet(&ground, 0, "ground point");
    }
    EXPECT_EQ(&ground, ground.CastTo(CMvGroundAttachment::s_typeId));
    EXPECT_EQ(NULL, ground.CastTo(CModelObject::s_typeId));
}

TEST(AttachmentTest, MaterialPowerSwitchesSpecular)
{
    C3DDevice device;
    D3DMATERIAL9 material;
    memset(&material, 0, sizeof(material));
    material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = material.Diffuse.a = 1.0f;
    material.Power = 12.0f;
    device.SetMaterial(material);
    EXPECT_NE(0u, device.GetStateBits() & CDXRenderState::SB_SPECULAR);
    material.Power = 0.0f;
    device.SetMaterial(material);
    EXPECT_EQ(0u, device.GetStateBits() & CDXRenderState::SB_SPECULAR);
}
