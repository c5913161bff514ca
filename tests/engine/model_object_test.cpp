// Model objects and node sets: world matrices against D3DX's composition,
// attaching to a parent's nodes, replacing model data and textures with
// their references, pending updates, visibility without nodes, and the
// controller's attach and detach calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/ModelData.h"
#include "engine/objects/ModelObject.h"

namespace
{
// Model data that says when it is destroyed.
class CTestModelData : public CDXModelDataBase
{
public:
    explicit CTestModelData(BOOL* destroyed = NULL) : m_pDestroyed(destroyed) {}
    ~CTestModelData() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = TRUE;
    }
    BOOL* m_pDestroyed;
};

class CRecordingController : public IModelController
{
public:
    void OnAttach(CModelObject*) override { log.push_back("attach"); }
    void OnDetach(CModelObject*) override { log.push_back("detach"); }
    void Update(CModelObject*, float) override { log.push_back("update"); }
    std::vector<std::string> log;
};

SModelFrameRecord Node(WORD parent, float s, const D3DXQUATERNION& q, const D3DXVECTOR3& t)
{
    SModelFrameRecord r = {0, parent, {t.x, t.y, t.z}, {q.x, q.y, q.z, q.w}, {s, s * 2.0f, s}};
    return r;
}

D3DXQUATERNION Rotation(float x, float y, float z, float angle)
{
    D3DXQUATERNION q;
    const D3DXVECTOR3 axis(x, y, z);
    D3DXQuaternionRotationAxis(&q, &axis, angle);
    return q;
}

// D3DX's local matrix of a record: scale, then rotation, then translation.
D3DXMATRIX LocalOf(const SModelFrameRecord& r)
{
    D3DXMATRIX s, q, t, out;
    D3DXMatrixScaling(&s, r.scale[0], r.scale[1], r.scale[2]);
    const D3DXQUATERNION quat(r.rotation[0], r.rotation[1], r.rotation[2], r.rotation[3]);
    D3DXMatrixRotationQuaternion(&q, &quat);
    D3DXMatrixTranslation(&t, r.translation[0], r.translation[1], r.translation[2]);
    out = s * q * t;
    return out;
}

void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(((const float*)expected)[i], ((const float*)actual)[i], 1e-4f) << "element " << i;
}

CTestModelData* ThreeNodeModel(BOOL* destroyed = NULL)
{
    const SModelFrameRecord nodes[3] = {
        Node(kNoParentFrame, 1.5f, Rotation(0, 1, 0, 0.7f), D3DXVECTOR3(1, 2, 3)),
        Node(0, 0.5f, Rotation(1, 0, 0, -0.4f), D3DXVECTOR3(0, 4, 0)),
        Node(1, 1.0f, Rotation(0.3f, 0.4f, 0.5f, 1.1f), D3DXVECTOR3(-2, 0, 5)),
    };
    CTestModelData* data = new CTestModelData(destroyed);
    data->SetFrames(nodes, 3);
    data->SetBoundingBox(D3DXVECTOR3(-1, -1, -1), D3DXVECTOR3(1, 1, 1));
    return data;
}

TEST(ModelObjectTest, NodeWorldMatricesComposeScaleRotationTranslationDownTheHierarchy)
{
    CTestModelData* data = ThreeNodeModel();
    CModelObject object;
    D3DXMATRIX world, turn;
    D3DXMatrixRotationZ(&turn, 0.3f);
    D3DXMatrixTranslation(&world, 10, -5, 2);
    world = turn * world;
    object.SetMatrix(&world);
    EXPECT_EQ(NULL, object.SetModelData(data));
    C3DResource::Release(data);

    const D3DXMATRIX w0 = LocalOf(data->GetFrame(0)) * world;
    const D3DXMATRIX w1 = LocalOf(data->GetFrame(1)) * w0;
    const D3DXMATRIX w2 = LocalOf(data->GetFrame(2)) * w1;
    ExpectMatrixNear(w0, object.GetNodeMatrix(0)->m_world);
    ExpectMatrixNear(w1, object.GetNodeMatrix(1)->m_world);
    ExpectMatrixNear(w2, object.GetNodeMatrix(2)->m_world);
    EXPECT_EQ((DWORD)(CModelNode::kLocalBuilt | CModelNode::kWorldCurrent), object.GetNodeMatrix(2)->m_flags);

    // The bind pose comes back from the model after the local matrix was built.
    object.FillBindPose();
    EXPECT_FLOAT_EQ(2.0f * 0.5f, object.GetNodeMatrix(1)->Scale().y);
    EXPECT_EQ((DWORD)(CModelNode::kScale | CModelNode::kQuaternion | CModelNode::kTranslation),
              object.GetNodeMatrix(1)->m_flags & 0xFFFF);
}

TEST(ModelObjectTest, PendingFlagLeavesWorldsStaleUntilUpdateAll)
{
    CTestModelData* data = ThreeNodeModel();
    CModelObject object;
    object.SetModelData(data);
    C3DResource::Release(data);
    object.GetNodeSet().m_pending = 1;
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 0, 100, 0);
    object.SetMatrix(&moved);
    for (UINT i = 0; i < 3; ++i)
        EXPECT_EQ(0u, object.GetNodeMatrix(i)->m_flags & CModelNode::kWorldCurrent) << i;
    EXPECT_EQ(1u, object.GetNodeSet().m_pending);
    object.GetNodeSet().UpdateAll(&object.GetWorldMatrix());
    EXPECT_EQ(0u, object.GetNodeSet().m_pending);
    for (UINT i = 0; i < 3; ++i)
        EXPECT_NE(0u, object.GetNodeMatrix(i)->m_flags & CModelNode::kWorldCurrent) << i;
    EXPECT_NEAR(100.0f + 2.0f, object.GetNodeMatrix(0)->m_world._42, 1e-4f);
}

TEST(ModelObjectTest, AttachingFollowsLinksAndTheParentsRootNode)
{
    CTestModelData* parentData = ThreeNodeModel();
    CModelObject parent;
    parent.SetModelData(parentData);
    C3DResource::Release(parentData);

    // Without own nodes: the parent's node 0, whatever the default.
    CTestModelData* empty = new CTestModelData;
    CChildModelObject bare;
    bare.ReplaceModelData(empty);
    C3DResource::Release(empty);
    bare.AttachTo(&parent, 2);
    EXPECT_EQ(0, bare.GetParentNode());
    EXPECT_EQ(parent.GetNodeMatrix(0), bare.GetNodeMatrix(0));
    EXPECT_EQ(parent.GetNodeMatrix(0), bare.GetNodeMatrix(5));

    // A linked child: own node 0 under parent node 1; own node 1's link names
    // parent node 7, which the parent does not have.
    const SModelFrameRecord nodes[2] = {
        Node(kNoParentFrame, 1.0f, Rotation(0, 0, 1, 0), D3DXVECTOR3(0, 1, 0)),
        Node(0, 1.0f, Rotation(0, 0, 1, 0), D3DXVECTOR3(0, 1, 0)),
    };
    const SModelAttachEntry links[2] = {{0, 1, 0}, {1, 7, 0}};
    CTestModelData* childData = new CTestModelData;
    childData->SetFrames(nodes, 2);
    childData->SetAttachTable(links, 2);
    CChildModelObject child;
    child.ReplaceModelData(childData);
    C3DResource::Release(childData);
    CModelNode* ownNode0 = child.GetNodeMatrix(0);
    child.AttachTo(&parent, 2);
    EXPECT_EQ(1, child.GetParentNode());
    EXPECT_EQ(parent.GetNodeMatrix(1), child.GetNodeMatrix(0)->m_pParent);
    EXPECT_EQ(ownNode0, child.GetNodeMatrix(1)->m_pParent);
    ExpectMatrixNear(LocalOf(nodes[0]) * parent.GetNodeMatrix(1)->m_world, child.GetNodeMatrix(0)->m_world);
    EXPECT_EQ(parent.GetNodeMatrix(1), child.GetNodeMatrix(2));

    // Detached: the linked nodes lose their parents.
    child.AttachTo(NULL, 0);
    EXPECT_EQ(-1, child.GetParentNode());
    EXPECT_EQ(NULL, child.GetNodeMatrix(0)->m_pParent);
}

TEST(ModelObjectTest, NodesBeyondAnUnattachedObjectAndVisibilityWithoutNodes)
{
    CModelObject object;
    EXPECT_EQ(NULL, object.GetNodeMatrix(0));
    CTestModelData* data = ThreeNodeModel();
    object.SetModelData(data);
    C3DResource::Release(data);
    EXPECT_EQ(NULL, object.GetNodeMatrix(3));

    CTestModelData* empty = new CTestModelData;
    CChildModelObject child;
    child.ReplaceModelData(empty);
    C3DResource::Release(empty);
    float depth = 0;
    EXPECT_FALSE(child.CheckVisible(NULL, &depth));

    CChildModelObject nothing;
    D3DXVECTOR4 min, max;
    nothing.GetBoundingBox(&min, &max);
    EXPECT_EQ(D3DXVECTOR4(0, 0, 0, 1), min);
    EXPECT_FALSE(nothing.CheckVisible(NULL, &depth));
}

TEST(ModelObjectTest, ReplacingModelDataAndTexturesKeepsReferencesRight)
{
    BOOL destroyed = FALSE;
    CTestModelData* shared = ThreeNodeModel(&destroyed);
    CModelObject object;
    EXPECT_EQ(NULL, object.SetModelData(shared));
    EXPECT_EQ(2, shared->m_refCount);
    EXPECT_EQ(shared, object.SetModelData(shared));
    EXPECT_EQ(2, shared->m_refCount);
    EXPECT_EQ(3u, object.GetNodeSet().m_count);

    // Still held by the test: the old data comes back.
    CTestModelData* other = ThreeNodeModel();
    EXPECT_EQ(shared, object.SetModelData(other));
    EXPECT_EQ(1, shared->m_refCount);
    C3DResource::Release(other);
    // The other data was held only by the object: null.
    EXPECT_EQ(NULL, object.SetModelData(shared));
    C3DResource::Release(shared);
    // Now held only by the object: replacing it gives null and ends it.
    EXPECT_FALSE(destroyed);
    CTestModelData* third = ThreeNodeModel();
    EXPECT_EQ(NULL, object.SetModelData(third));
    EXPECT_TRUE(destroyed);
    C3DResource::Release(third);

    BOOL textureGone = FALSE;
    CTestModelData* texture = new CTestModelData(&textureGone);
    EXPECT_EQ(NULL, object.SetTexture(texture, 5));
    EXPECT_EQ(texture, object.SetTexture(texture, 6));
    EXPECT_EQ(6u, object.GetTextureFlags());
    C3DResource::Release(texture);
    EXPECT_EQ(NULL, object.SetTexture(NULL, 0));
    EXPECT_TRUE(textureGone);
}

TEST(ModelObjectTest, ControllerIsToldOfAttachUpdateAndDetach)
{
    CRecordingController first, second;
    {
        CModelObject object;
        object.SetController(&first);
        object.Update(0.1f);
        object.SetController(&second);
        object.Update(0.1f);
    }
    EXPECT_EQ((std::vector<std::string>{"attach", "update", "detach"}), first.log);
    EXPECT_EQ((std::vector<std::string>{"attach", "update", "detach"}), second.log);
}
}  // namespace
