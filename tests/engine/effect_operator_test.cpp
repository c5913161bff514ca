// Operator trees of the effect engine built in a block as the effect data
// holds them: Newton steps with forces, stable drags, external fields,
// fields with the element's parent, the hook row, and hostile trees that
// binding refuses and applying then leaves alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/shader/EffectOperators.h"

namespace
{
struct STestElement
{
    D3DXVECTOR4 position;
    D3DXVECTOR4 velocity;
    D3DXVECTOR4 worldPosition;
    D3DXMATRIX local;
    D3DXMATRIX world;
    D3DXMATRIX inverseWorld;
    D3DXMATRIX source;
    const SEffectParentRecord* parent;
    float mass;
    float drag;
    float coupling;
};

int g_hooks = 0;
void CountHook(const SElementLayout*, BYTE*, float)
{
    ++g_hooks;
}

const SElementLayout kLayout = {offsetof(STestElement, position),     offsetof(STestElement, velocity),
                                offsetof(STestElement, worldPosition), offsetof(STestElement, local),
                                offsetof(STestElement, world),         offsetof(STestElement, inverseWorld),
                                offsetof(STestElement, source),        offsetof(STestElement, parent),
                                offsetof(STestElement, mass),          offsetof(STestElement, drag),
                                offsetof(STestElement, coupling),      CountHook};

// A block of effect data with nodes written at byte offsets.
class CTreeBlock
{
public:
    CTreeBlock() { memset(m_bytes, 0, sizeof(m_bytes)); }
    void Node(UINT at, DWORD type) { U32(at + 4, type); }
    void U32(UINT at, DWORD v) { memcpy(m_bytes + at, &v, 4); }
    void Float(UINT at, float f) { memcpy(m_bytes + at, &f, 4); }
    // A link at byte 'at' of the node at 'node' to the node at 'target'.
    void Link(UINT node, UINT at, int target) { U32(node + at, (DWORD)(target - (int)node)); }
    SEffectOpHeader* At(UINT at) { return reinterpret_cast<SEffectOpHeader*>(m_bytes + at); }
    const SEffectOpBlock* Block()
    {
        m_block.begin = m_bytes;
        m_block.end = m_bytes + sizeof(m_bytes);
        return &m_block;
    }

    alignas(16) BYTE m_bytes[1024];
    SEffectOpBlock m_block;
};

STestElement MakeElement(float mass, float drag)
{
    STestElement e;
    memset(&e, 0, sizeof(e));
    e.position = D3DXVECTOR4(0, 0, 0, 1);
    e.velocity = D3DXVECTOR4(10, 0, 0, 0);
    D3DXMatrixIdentity(&e.local);
    D3DXMatrixIdentity(&e.world);
    D3DXMatrixIdentity(&e.inverseWorld);
    D3DXMatrixIdentity(&e.source);
    e.mass = mass;
    e.drag = drag;
    return e;
}

// Newton step at 0 with its force terms at 128, 192, ...
void NewtonWith(CTreeBlock* tree, UINT forces)
{
    tree->Node(0, 0);
    tree->U32(16, forces);
    for (UINT i = 0; i < forces; ++i)
        tree->Link(0, 20 + 4 * i, 128 + 64 * i);
}

TEST(EffectOperatorTest, NewtonStepIntegratesItsForces)
{
    CTreeBlock tree;
    NewtonWith(&tree, 2);
    tree.Node(128, 0);  // gravity
    tree.Float(144, 0);
    tree.Float(148, -10);
    tree.Node(192, 1);  // constant force
    tree.Float(208, 2);
    ASSERT_TRUE(BindElementOperator(tree.Block(), tree.At(0)));
    CTreeBlock bound = tree;
    ASSERT_TRUE(BindElementOperator(tree.Block(), tree.At(0)));
    EXPECT_EQ(0, memcmp(bound.m_bytes, tree.m_bytes, sizeof(tree.m_bytes)));

    STestElement e = MakeElement(2, 0);
    e.velocity = D3DXVECTOR4(1, 0, 0, 0);
    const STestElement before = e;
    ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&e, 1e-6f);
    ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&e, 0.0f);
    EXPECT_EQ(0, memcmp(&before, &e, sizeof(e)));

    ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&e, 0.5f);
    EXPECT_FLOAT_EQ(1.5f, e.velocity.x);
    EXPECT_FLOAT_EQ(-5.0f, e.velocity.y);
    EXPECT_FLOAT_EQ(0.75f, e.position.x);
    EXPECT_FLOAT_EQ(-2.5f, e.position.y);

    // Without mass the velocity stays; the element still moves with it.
    STestElement weightless = MakeElement(0, 0);
    ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&weightless, 0.5f);
    EXPECT_EQ(D3DXVECTOR4(10, 0, 0, 0), weightless.velocity);
    EXPECT_FLOAT_EQ(5.0f, weightless.position.x);
}

TEST(EffectOperatorTest, DragsSlowWithoutReversingOrDividingByZero)
{
    struct Case
    {
        const char* name;
        DWORD kind;
        float mass, drag, c, dt;
        float minimum, maximum;  // of the velocity's x after one step
    };
    const Case cases[] = {
        {"stable linear, huge k", 10, 1, 1e9f, 0, 0.1f, 0.0f, 1e-6f},
        {"stable linear, k dt + m = 0", 10, 1, -2, 0, 0.5f, 10.0f, 10.0f},
        {"stable linear, m = 0", 10, 0, 1, 0, 0.5f, 10.0f, 10.0f},
        {"stable quadratic, huge k", 12, 1, 1e9f, 1, 0.1f, 0.0f, 1e-3f},
        {"stable quadratic, zero denominator", 12, 1, 0, 0, 0.5f, 10.0f, 10.0f},
        {"anisotropic, huge k", 14, 1, 1e9f, 0, 0.1f, 0.0f, 1e-3f},
        {"anisotropic, k = 0", 14, 1, 0, 0, 0.5f, 10.0f, 10.0f},
        {"plain linear", 2, 1, 1, 0, 0.5f, 5.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTreeBlock tree;
        NewtonWith(&tree, 1);
        tree.Node(128, c.kind);
        tree.Float(144, c.kind == 14 ? 1.0f : c.c);
        tree.Float(148, 1);
        tree.Float(152, 1);
        tree.Float(156, 1);
        ASSERT_TRUE(BindElementOperator(tree.Block(), tree.At(0)));
        STestElement e = MakeElement(c.mass, c.drag);
        ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&e, c.dt);
        EXPECT_GE(e.velocity.x, c.minimum);
        EXPECT_LE(e.velocity.x, c.maximum);
        EXPECT_TRUE(e.velocity.x == e.velocity.x);
    }
}

void FieldOfThree(D3DXVECTOR4* out, const D3DXVECTOR4* point)
{
    *out = D3DXVECTOR4(1 + point->x, 2, 3, 0);
}

const SEffectParentRecord* g_seenParent = NULL;
void DoublePoint(SFieldNode* field, D3DXVECTOR4* out, const D3DXVECTOR4* point)
{
    g_seenParent = field->parent;
    *out = *point * 2.0f;
}

TEST(EffectOperatorTest, ExternalFieldsAndFieldObjects)
{
    STestElement e = MakeElement(1, 0);
    e.worldPosition = D3DXVECTOR4(5, 0, 0, 1);
    e.position = D3DXVECTOR4(1, 1, 1, 1);
    D3DXMatrixScaling(&e.source, 2, 2, 2);
    SEffectParentRecord parent;
    D3DXMatrixIdentity(&parent.world);
    D3DXMatrixScaling(&parent.fieldFrame, 3, 3, 3);
    e.parent = &parent;

    PFNExternalVectorField saved = g_ExternalVectorFields[0];
    g_ExternalVectorFields[0] = FieldOfThree;
    struct Case
    {
        const char* name;
        DWORD kind, slot;
        D3DXVECTOR4 expected;
    };
    const Case cases[] = {
        {"empty slot", 13, 2, D3DXVECTOR4(0, 0, 0, 0)},
        {"empty slot in the parent frame", 14, 3, D3DXVECTOR4(0, 0, 0, 0)},
        {"slot 0 at the world position", 13, 0, D3DXVECTOR4(6, 2, 3, 0)},
        {"slot 0 in the parent frame", 14, 0, D3DXVECTOR4(18, 6, 9, 0)},
        {"slot 0 through the source matrix", 15, 0, D3DXVECTOR4(12, 4, 6, 0)},
        {"slot 0 through both", 16, 0, D3DXVECTOR4(36, 12, 18, 0)},
        {"slot 0 plus a child of slot 0", 17, 0, D3DXVECTOR4(12, 4, 6, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTreeBlock tree;
        tree.Node(0, c.kind);
        tree.U32(16, c.slot);
        tree.Node(20, 13);  // the child of kinds 17 to 20
        ASSERT_TRUE(BindVectorSource(tree.Block(), tree.At(0)));
        D3DXVECTOR4 out(9, 9, 9, 9);
        ApplyVectorSource(tree.At(0), &kLayout, (BYTE*)&e, &out);
        EXPECT_EQ(c.expected, out);
    }
    g_ExternalVectorFields[0] = saved;

    // Field objects: kind 0 at the position, kind 7 with the parent set for the call.
    PFNFieldEvaluate previous = SetFieldEvaluator(DoublePoint);
    CTreeBlock tree;
    tree.Node(0, 7);
    tree.Link(0, 16, 64);
    tree.Node(64, 0);
    ASSERT_TRUE(BindVectorSource(tree.Block(), tree.At(0)));
    D3DXVECTOR4 out;
    ApplyVectorSource(tree.At(0), &kLayout, (BYTE*)&e, &out);
    EXPECT_EQ(D3DXVECTOR4(2, 2, 2, 2), out);
    EXPECT_EQ(&parent, g_seenParent);
    EXPECT_EQ(NULL, reinterpret_cast<SFieldNode*>(tree.At(64))->parent);
    SetFieldEvaluator(previous);
}

TEST(EffectOperatorTest, HookRowRunsTheOwnKindThenTheHook)
{
    CTreeBlock tree;
    NewtonWith(&tree, 0);
    ASSERT_TRUE(BindElementOperator(tree.Block(), tree.At(0)));
    STestElement e = MakeElement(1, 0);
    g_hooks = 0;
    SetElementOperatorHook(tree.At(0), TRUE);
    ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&e, 1.0f);
    EXPECT_EQ(1, g_hooks);
    EXPECT_FLOAT_EQ(10.0f, e.position.x);
    SetElementOperatorHook(tree.At(0), FALSE);
    ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&e, 1.0f);
    EXPECT_EQ(1, g_hooks);
    EXPECT_FLOAT_EQ(20.0f, e.position.x);
}

TEST(EffectOperatorTest, HostileTreesAreRefused)
{
    struct Case
    {
        const char* name;
        void (*build)(CTreeBlock* tree);
    };
    const Case cases[] = {
        {"a force link past the block", [](CTreeBlock* t) { NewtonWith(t, 1); t->U32(20, 4096); }},
        {"a force link before the block", [](CTreeBlock* t) { NewtonWith(t, 1); t->U32(20, (DWORD)-64); }},
        {"a force link whose node runs past the block", [](CTreeBlock* t) { NewtonWith(t, 1); t->U32(20, 1020); }},
        {"a link back to the node holding it",
         [](CTreeBlock* t) {
             t->Node(0, 5);  // local to world, its child Newton step at 16
             t->Node(16, 0);
             t->U32(32, 1);
             t->Link(16, 20, 0);
         }},
        {"a force link into its own node", [](CTreeBlock* t) { NewtonWith(t, 1); t->U32(20, 8); }},
        {"a source kind past its rows",
         [](CTreeBlock* t) {
             NewtonWith(t, 1);
             t->Node(128, 3);  // velocity matching, its child source at 144
             t->Node(144, 21);
         }},
        {"a force kind past its rows", [](CTreeBlock* t) { NewtonWith(t, 1); t->Node(128, 17); }},
        {"an element kind past its rows", [](CTreeBlock* t) { t->Node(0, 12); }},
        {"the hook kind stored in the data", [](CTreeBlock* t) { t->Node(0, 11); }},
        {"an external slot past the four",
         [](CTreeBlock* t) {
             t->Node(0, 1);  // move by source
             t->Node(16, 13);
             t->U32(32, 4);
         }},
        {"a force count past the block", [](CTreeBlock* t) { NewtonWith(t, 0); t->U32(16, 0x40000000); }},
        {"field list sizes out of order",
         [](CTreeBlock* t) {
             t->Node(0, 1);
             t->Node(16, 4);
             t->U32(32, 2);
             t->U32(36, 1);
         }},
        {"a tree deeper than allowed",
         [](CTreeBlock* t) {
             for (UINT i = 0; i < 40; ++i)
                 t->Node(16 * i, 5);
             t->Node(16 * 40, 3);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTreeBlock tree;
        c.build(&tree);
        EXPECT_FALSE(BindElementOperator(tree.Block(), tree.At(0)));
        STestElement e = MakeElement(1, 1);
        const STestElement before = e;
        ApplyElementOperator(tree.At(0), &kLayout, (BYTE*)&e, 0.5f);
        EXPECT_EQ(0, memcmp(&before, &e, sizeof(e)));
    }
}
}  // namespace
