// The 3D object contract: type ids, shadow defaults and the draw order of the object renderer.
#include <gtest/gtest.h>

#include <string>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/ObjectRenderer.h"

namespace
{
class CTestObject : public C3DObject
{
public:
    CTestObject(std::string* log, char name, float depth, BOOL visible = TRUE)
        : m_pLog(log), m_name(name), m_depth(depth), m_visible(visible)
    {
    }
    BOOL CheckVisible(C3DDevice*, float* depth) override
    {
        *depth = m_depth;
        return m_visible;
    }
    void Render(C3DDevice*) override { *m_pLog += std::string("o") + m_name; }
    void RenderTranslucent(C3DDevice*) override { *m_pLog += std::string("t") + m_name; }
    void GetBoundingBox(D3DXVECTOR4*, D3DXVECTOR4*) override {}
    void GetMatrix(D3DXMATRIX*, int) override {}
    void GetInverseMatrix(D3DXMATRIX*, int) override {}
    void TransformVector(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void MultiplyMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void GetRigidMatrix(D3DXMATRIX*, int) override {}
    void GetInverseRigidMatrix(D3DXMATRIX*, int) override {}
    void MultiplyRigidMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void TransformNormal(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void MultiplyInverseMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void MultiplyInverseRigidMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void TransformRigidVector(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void TransformInverseVector(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void TransformRigidNormal(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void TransformInverseNormal(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}

    std::string* m_pLog;
    char m_name;
    float m_depth;
    BOOL m_visible;
};
}  // namespace

TEST(ObjectTest, DefaultsAndTypeIds)
{
    std::string log;
    CTestObject object(&log, 'a', -5.0f);
    object.RenderShadow(NULL);
    object.RenderShadowTranslucent(NULL);
    EXPECT_EQ("oata", log);
    D3DXCOLOR fade(1, 2, 3, 4);
    EXPECT_FALSE(object.GetFadeColor(&fade));
    EXPECT_EQ(1.0f, fade.r);
    EXPECT_TRUE(object.IsTypeOf(object.GetTypeID()));
    EXPECT_TRUE(object.IsExactType(C3DObject::s_typeId));
    EXPECT_EQ((void*)&object, object.CastTo(C3DObject::s_typeId));
    EXPECT_EQ(NULL, object.CastTo(C3DObject::s_typeId + 1000));
    UINT id = 0;
    const UINT first = AssignTypeId(&id);
    EXPECT_EQ(first, id);
    EXPECT_EQ(first + 1, NextTypeId());
}

TEST(ObjectTest, RendererDrawsOpaqueNearestFirstAndBlendedFarthestFirst)
{
    C3DDevice device;  // no Direct3D device: the state calls only fill the cache
    C3DObjectRenderer renderer(&device);
    std::string log;
    CTestObject distant(&log, 'f', -50.0f), close(&log, 'n', -2.0f), first(&log, '1', -10.0f),
        second(&log, '2', -10.0f), hidden(&log, 'h', -1.0f, FALSE);
    renderer.Add(&distant);
    renderer.Add(&first);
    renderer.Add(&hidden);
    renderer.Add(&close);
    renderer.Add(&second);
    EXPECT_EQ(4u, renderer.GetCount());
    renderer.Render();
    EXPECT_EQ("on" "o2" "o1" "of" "tf" "t1" "t2" "tn", log);
    EXPECT_EQ(0u, renderer.GetCount());

    std::list<I3DObject*> objects = {&distant, &close, &distant};
    RemoveObjectFromList(objects, &distant);
    RemoveObjectFromList(objects, &hidden);
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ(&close, objects.front());
}
