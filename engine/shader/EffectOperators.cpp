#include "engine/shader/EffectOperators.h"

#include <cmath>
#include <cstring>

#include "engine/objects/EngineMath.h"

namespace
{
enum EFamily
{
    FAMILY_ELEMENT,
    FAMILY_FORCE,
    FAMILY_SOURCE,
};

enum ELink
{
    LINK_NONE,
    LINK_FORCE_LIST,   // count, then that many force-term links
    LINK_PARAMETER,    // one parameter-object link
    LINK_FIELD,        // one field-object link
    LINK_FIELD_LIST2,  // sizes of group 1 and groups 1-2, then the links
    LINK_FIELD_LIST3,  // sizes of group 1, groups 1-2 and groups 1-3, then the links
    LINK_EFFECT_OBJECT,
    LINK_EXTERNAL_SLOT,  // an index into the four external fields
    LINK_NOISE,
    LINK_REFUSED,  // not a kind the data may name
};

// What follows a node's header: fixed bytes (links and parameters), the
// kind of link it holds, and an embedded child with its offset.
struct SKindShape
{
    UINT fixedBytes;
    BYTE link;
    BYTE childFamily;  // FAMILY_* + 1; 0 none
    UINT childOffset;
};

const UINT kHeaderBytes = sizeof(SEffectOpHeader);
const DWORD kNoEntry = 0xFFFFFFFF;
const float kMinStep = 1e-6f;
const UINT kMaxVisitedNodes = 4096;

const BYTE E = FAMILY_ELEMENT + 1;
const BYTE S = FAMILY_SOURCE + 1;

const SKindShape kElementShapes[kElementOperatorKinds] = {
    {4, LINK_FORCE_LIST, 0, 0}, {0, LINK_NONE, S, 16}, {4, LINK_PARAMETER, 0, 0}, {0, LINK_NONE, 0, 0},
    {4, LINK_PARAMETER, 0, 0},  {0, LINK_NONE, E, 16}, {0, LINK_NONE, E, 16},     {0, LINK_NONE, E, 16},
    {0, LINK_NONE, E, 16},      {4, LINK_EFFECT_OBJECT, E, 20}, {0, LINK_NONE, E, 16}, {0, LINK_REFUSED, 0, 0},
};

const SKindShape kForceShapes[kForceTermKinds] = {
    {12, LINK_NONE, 0, 0}, {16, LINK_NONE, 0, 0}, {0, LINK_NONE, 0, 0},  {0, LINK_NONE, S, 16},
    {0, LINK_NONE, S, 16}, {0, LINK_NONE, S, 16}, {0, LINK_NONE, S, 16}, {0, LINK_NONE, S, 16},
    {0, LINK_NONE, S, 16}, {0, LINK_NOISE, 0, 0}, {0, LINK_NONE, 0, 0},  {0, LINK_NONE, S, 16},
    {4, LINK_NONE, 0, 0},  {4, LINK_NONE, S, 20}, {16, LINK_NONE, 0, 0}, {4, LINK_PARAMETER, 0, 0},
    {16, LINK_NONE, S, 32},
};

const SKindShape kSourceShapes[kVectorSourceKinds] = {
    {4, LINK_FIELD, 0, 0},         {4, LINK_FIELD, 0, 0},         {4, LINK_FIELD, 0, 0},
    {4, LINK_FIELD, 0, 0},         {8, LINK_FIELD_LIST2, 0, 0},   {8, LINK_FIELD_LIST2, 0, 0},
    {8, LINK_FIELD_LIST2, 0, 0},   {4, LINK_FIELD, 0, 0},         {4, LINK_FIELD, 0, 0},
    {4, LINK_FIELD, 0, 0},         {12, LINK_FIELD_LIST3, 0, 0},  {12, LINK_FIELD_LIST3, 0, 0},
    {12, LINK_FIELD_LIST3, 0, 0},  {4, LINK_EXTERNAL_SLOT, 0, 0}, {4, LINK_EXTERNAL_SLOT, 0, 0},
    {4, LINK_EXTERNAL_SLOT, 0, 0}, {4, LINK_EXTERNAL_SLOT, 0, 0}, {4, LINK_EXTERNAL_SLOT, S, 20},
    {4, LINK_EXTERNAL_SLOT, S, 20}, {4, LINK_EXTERNAL_SLOT, S, 20}, {4, LINK_EXTERNAL_SLOT, S, 20},
};

const UINT kFamilyFirstRow[3] = {0, kFirstForceTermRow, kFirstVectorSourceRow};
const UINT kFamilyKinds[3] = {kElementOperatorKinds, kForceTermKinds, kVectorSourceKinds};

const SKindShape& ShapeOf(UINT family, UINT kind)
{
    if (family == FAMILY_ELEMENT)
        return kElementShapes[kind];
    if (family == FAMILY_FORCE)
        return kForceShapes[kind];
    return kSourceShapes[kind];
}

BYTE* At(SEffectOpHeader* node, UINT offset)
{
    return reinterpret_cast<BYTE*>(node) + offset;
}

DWORD U32At(SEffectOpHeader* node, UINT offset)
{
    DWORD v;
    memcpy(&v, At(node, offset), sizeof(v));
    return v;
}

float FloatAt(SEffectOpHeader* node, UINT offset)
{
    float v;
    memcpy(&v, At(node, offset), sizeof(v));
    return v;
}

D3DXVECTOR4 Vec4At(SEffectOpHeader* node, UINT offset, UINT count)
{
    D3DXVECTOR4 v(0, 0, 0, 0);
    memcpy(&v, At(node, offset), count * sizeof(float));
    return v;
}

// A link as bound: node + offset, null for 0. Bind has checked it.
template <class T>
T* LinkAt(SEffectOpHeader* node, UINT offset)
{
    const int delta = (int)U32At(node, offset);
    return delta ? reinterpret_cast<T*>(At(node, 0) + delta) : NULL;
}

SEffectOpHeader* ChildOf(SEffectOpHeader* node, UINT offset)
{
    return reinterpret_cast<SEffectOpHeader*>(At(node, offset));
}
}  // namespace

//---------------------------------------------------------------------------
// Binding
//---------------------------------------------------------------------------

struct SEffectOpBindContext
{
    const SEffectOpBlock* block;
    SEffectOpHeader* ancestors[kMaxEffectOpDepth];
    UINT depth;
    UINT visited;
    BOOL write;  // FALSE: check only
};

namespace
{
BOOL InBlock(const SEffectOpBindContext* c, const void* p, size_t bytes)
{
    const BYTE* at = static_cast<const BYTE*>(p);
    if (at < c->block->begin || at > c->block->end)
        return FALSE;
    return bytes <= (size_t)(c->block->end - at);
}

// The linked address when the link lies inside the block with room for the
// target; null for a 0 link; *ok FALSE when it leaves the block.
BYTE* ResolveLink(const SEffectOpBindContext* c, SEffectOpHeader* node, UINT offset, size_t targetBytes,
                  size_t alignment, BOOL* ok)
{
    const int delta = (int)U32At(node, offset);
    if (delta == 0)
        return NULL;
    const BYTE* base = At(node, 0);
    const ptrdiff_t before = base - c->block->begin;
    const ptrdiff_t after = c->block->end - base;
    if ((delta < 0 && -(ptrdiff_t)delta > before) || (delta > 0 && (ptrdiff_t)delta > after))
    {
        *ok = FALSE;
        return NULL;
    }
    BYTE* target = At(node, 0) + delta;
    if (!InBlock(c, target, targetBytes) || ((size_t)(target - c->block->begin) % alignment) != 0)
    {
        *ok = FALSE;
        return NULL;
    }
    return target;
}

BOOL IsAncestor(const SEffectOpBindContext* c, const SEffectOpHeader* node)
{
    for (UINT i = 0; i < c->depth; ++i)
    {
        if (c->ancestors[i] == node)
            return TRUE;
    }
    return FALSE;
}

BOOL BindNode(SEffectOpBindContext* c, SEffectOpHeader* node, UINT family);

BOOL BindLinkedNode(SEffectOpBindContext* c, SEffectOpHeader* node, UINT family)
{
    // A link back into the tree above would be followed without end.
    if (IsAncestor(c, node))
        return FALSE;
    return BindNode(c, node, family);
}

BOOL BindLinks(SEffectOpBindContext* c, SEffectOpHeader* node, const SKindShape& shape)
{
    BOOL ok = TRUE;
    switch (shape.link)
    {
    case LINK_FORCE_LIST:
    {
        const DWORD count = U32At(node, kHeaderBytes);
        const size_t room = (size_t)(c->block->end - At(node, kHeaderBytes + 4));
        if (count > room / 4)
            return FALSE;
        for (DWORD i = 0; i < count; ++i)
        {
            BYTE* target = ResolveLink(c, node, kHeaderBytes + 4 + 4 * i, kHeaderBytes, 4, &ok);
            if (!ok)
                return FALSE;
            if (target && !BindLinkedNode(c, reinterpret_cast<SEffectOpHeader*>(target), FAMILY_FORCE))
                return FALSE;
        }
        return TRUE;
    }
    case LINK_PARAMETER:
    {
        BYTE* target = ResolveLink(c, node, kHeaderBytes, sizeof(SParameterNode), 4, &ok);
        return ok && (!target || !c->write || BindParameterNode(reinterpret_cast<SParameterNode*>(target)));
    }
    case LINK_EFFECT_OBJECT:
    {
        BYTE* target = ResolveLink(c, node, kHeaderBytes, kHeaderBytes, 4, &ok);
        return ok && (!target || !c->write || BindEffectObject(reinterpret_cast<SEffectOpHeader*>(target)));
    }
    case LINK_FIELD:
        ResolveLink(c, node, kHeaderBytes, sizeof(SFieldNode), alignof(SFieldNode), &ok);
        return ok;
    case LINK_FIELD_LIST2:
    case LINK_FIELD_LIST3:
    {
        const UINT groups = shape.link == LINK_FIELD_LIST2 ? 2 : 3;
        DWORD previous = 0;
        for (UINT g = 0; g < groups; ++g)
        {
            const DWORD size = U32At(node, kHeaderBytes + 4 * g);
            if (size < previous)
                return FALSE;
            previous = size;
        }
        const UINT linksAt = kHeaderBytes + 4 * groups;
        const size_t room = (size_t)(c->block->end - At(node, linksAt));
        if (previous > room / 4)
            return FALSE;
        for (DWORD i = 0; i < previous; ++i)
        {
            ResolveLink(c, node, linksAt + 4 * i, sizeof(SFieldNode), alignof(SFieldNode), &ok);
            if (!ok)
                return FALSE;
        }
        return TRUE;
    }
    case LINK_EXTERNAL_SLOT:
        return U32At(node, kHeaderBytes) < kExternalVectorFieldSlots;
    case LINK_REFUSED:
        return FALSE;
    default:
        return TRUE;
    }
}

BOOL BindNode(SEffectOpBindContext* c, SEffectOpHeader* node, UINT family)
{
    if (c->depth >= kMaxEffectOpDepth || ++c->visited > kMaxVisitedNodes)
        return FALSE;
    if (!InBlock(c, node, kHeaderBytes))
        return FALSE;
    const DWORD kind = node->type;
    if (kind >= kFamilyKinds[family])
        return FALSE;
    const SKindShape& shape = ShapeOf(family, kind);
    if (!InBlock(c, node, kHeaderBytes + shape.fixedBytes))
        return FALSE;
    const DWORD row = kFamilyFirstRow[family] + kind;
    if (c->write)
    {
        // Marked before the children, so a tree that reaches it again sees it bound.
        node->entry = row;
        node->bound = 1;
    }
    else if (node->entry != row && !(family == FAMILY_ELEMENT && node->entry == kElementOperatorHookKind))
    {
        return FALSE;
    }
    c->ancestors[c->depth++] = node;
    BOOL ok = BindLinks(c, node, shape);
    if (ok && shape.childFamily)
        ok = BindNode(c, ChildOf(node, shape.childOffset), shape.childFamily - 1u);
    --c->depth;
    return ok;
}

BOOL BindRoot(const SEffectOpBlock* block, SEffectOpHeader* node, UINT family)
{
    if (!block || !node)
        return FALSE;
    SEffectOpBindContext context;
    context.block = block;
    context.depth = 0;
    context.visited = 0;
    context.write = TRUE;
    BOOL ok = BindNode(&context, node, family);
    if (ok)
    {
        // The marks of overlapping nodes may have changed bytes checked
        // earlier: check the tree once more as it now stands.
        context.visited = 0;
        context.write = FALSE;
        ok = BindNode(&context, node, family);
    }
    if (!ok && InBlock(&context, node, kHeaderBytes))
    {
        node->entry = kNoEntry;
        node->bound = 0;
    }
    return ok;
}

BOOL BindElementRow(SEffectOpBindContext* c, SEffectOpHeader* node) { return BindNode(c, node, FAMILY_ELEMENT); }
BOOL BindForceRow(SEffectOpBindContext* c, SEffectOpHeader* node) { return BindNode(c, node, FAMILY_FORCE); }
BOOL BindSourceRow(SEffectOpBindContext* c, SEffectOpHeader* node) { return BindNode(c, node, FAMILY_SOURCE); }

//---------------------------------------------------------------------------
// Element attributes
//---------------------------------------------------------------------------

D3DXVECTOR4& Attr4(BYTE* e, UINT offset) { return *reinterpret_cast<D3DXVECTOR4*>(e + offset); }
D3DXMATRIX& AttrM(BYTE* e, UINT offset) { return *reinterpret_cast<D3DXMATRIX*>(e + offset); }
float AttrF(BYTE* e, UINT offset)
{
    float v;
    memcpy(&v, e + offset, sizeof(v));
    return v;
}

const SEffectParentRecord* ParentOf(const SElementLayout* l, BYTE* e)
{
    const SEffectParentRecord* parent;
    memcpy(&parent, e + l->parent, sizeof(parent));
    return parent;
}

const D3DXMATRIX* ParentWorld(const SElementLayout* l, BYTE* e)
{
    const SEffectParentRecord* parent = ParentOf(l, e);
    return parent ? &parent->world : NULL;
}

const D3DXMATRIX* ParentFieldFrame(const SElementLayout* l, BYTE* e)
{
    const SEffectParentRecord* parent = ParentOf(l, e);
    return parent ? &parent->fieldFrame : NULL;
}

void TransformBy(D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    if (m)
        D3DXVec4Transform(v, v, m);
}

void AddXyz(D3DXVECTOR4* a, const D3DXVECTOR4& b, float s)
{
    a->x += b.x * s;
    a->y += b.y * s;
    a->z += b.z * s;
}

D3DXVECTOR3 Xyz(const D3DXVECTOR4& v) { return D3DXVECTOR3(v.x, v.y, v.z); }

//---------------------------------------------------------------------------
// Element operators
//---------------------------------------------------------------------------

void ApplyRow(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt, DWORD row);

void NewtonStep(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    if (!(dt > kMinStep))
        return;
    D3DXVECTOR4 force(0, 0, 0, 0);
    const DWORD count = U32At(node, kHeaderBytes);
    for (DWORD i = 0; i < count; ++i)
    {
        SEffectOpHeader* term = LinkAt<SEffectOpHeader>(node, kHeaderBytes + 4 + 4 * i);
        if (term)
            ApplyForce(term, l, e, &force, dt);
    }
    D3DXVECTOR4& velocity = Attr4(e, l->velocity);
    const float mass = AttrF(e, l->mass);
    // Without mass no force can move the element.
    if (mass != 0.0f)
        AddXyz(&velocity, force, dt / mass);
    AddXyz(&Attr4(e, l->position), velocity, dt);
}

void MoveBySource(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    D3DXVECTOR4 w;
    ApplyVectorSource(ChildOf(node, kHeaderBytes), l, e, &w);
    AddXyz(&Attr4(e, l->position), w, dt);
}

void SetFromParameter(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float)
{
    SParameterNode* parameter = LinkAt<SParameterNode>(node, kHeaderBytes);
    if (parameter)
        ReadParameterNode(parameter, l, e, &Attr4(e, l->position));
}

void Nothing(SEffectOpHeader*, const SElementLayout*, BYTE*, float) {}

void MoveByParameter(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    SParameterNode* parameter = LinkAt<SParameterNode>(node, kHeaderBytes);
    if (!parameter)
        return;
    D3DXVECTOR4 w;
    ReadParameterNode(parameter, l, e, &w);
    AddXyz(&Attr4(e, l->position), w, dt);
}

void ApplyChild(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt, UINT offset = kHeaderBytes)
{
    ApplyElementOperator(ChildOf(node, offset), l, e, dt);
}

void LocalToWorld(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    ApplyChild(node, l, e, dt);
    D3DXVec4Transform(&Attr4(e, l->worldPosition), &Attr4(e, l->position), &AttrM(e, l->localMatrix));
}

void ParentToWorld(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    ApplyChild(node, l, e, dt);
    D3DXVECTOR4 w = Attr4(e, l->position);
    TransformBy(&w, ParentWorld(l, e));
    Attr4(e, l->worldPosition) = w;
}

void LocalAndParent(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    ApplyChild(node, l, e, dt);
    D3DXVECTOR4 w;
    D3DXVec4Transform(&w, &Attr4(e, l->position), &AttrM(e, l->localMatrix));
    TransformBy(&w, ParentWorld(l, e));
    Attr4(e, l->worldPosition) = w;
}

void VelocityFromMotion(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    const D3DXVECTOR4 saved = Attr4(e, l->position);
    ApplyChild(node, l, e, dt);
    if (dt > kMinStep)
        Attr4(e, l->velocity) = (Attr4(e, l->position) - saved) / dt;
}

void WithEffectObject(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    ApplyChild(node, l, e, dt, kHeaderBytes + 4);
    SEffectOpHeader* object = LinkAt<SEffectOpHeader>(node, kHeaderBytes);
    if (object)
        ApplyEffectObject(object, l, e, dt);
}

void InverseFrame(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    ApplyChild(node, l, e, dt);
    MatrixInverseRigid(&AttrM(e, l->inverseWorldMatrix), &AttrM(e, l->worldMatrix));
}

void Hook(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt)
{
    if (node->type < kElementOperatorKinds && node->type != kElementOperatorHookKind)
        ApplyRow(node, l, e, dt, node->type);
    if (l->hook)
        l->hook(l, e, dt);
}

//---------------------------------------------------------------------------
// Force terms
//---------------------------------------------------------------------------

void ChildSource(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* w, UINT offset = kHeaderBytes)
{
    ApplyVectorSource(ChildOf(node, offset), l, e, w);
}

void Gravity(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float)
{
    AddXyz(f, Vec4At(node, kHeaderBytes, 3), AttrF(e, l->mass));
}

void ConstantForce(SEffectOpHeader* node, const SElementLayout*, BYTE*, D3DXVECTOR4* f, float)
{
    *f += Vec4At(node, kHeaderBytes, 4);
}

void LinearDrag(SEffectOpHeader*, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float)
{
    AddXyz(f, Attr4(e, l->velocity), -AttrF(e, l->drag));
}

void VelocityMatching(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float)
{
    D3DXVECTOR4 w;
    ChildSource(node, l, e, &w);
    AddXyz(f, w - Attr4(e, l->velocity), AttrF(e, l->drag));
}

void AccelerationSource(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float)
{
    D3DXVECTOR4 w;
    ChildSource(node, l, e, &w);
    AddXyz(f, w, AttrF(e, l->mass));
}

void CoupledSource(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float)
{
    D3DXVECTOR4 w;
    ChildSource(node, l, e, &w);
    AddXyz(f, w, AttrF(e, l->coupling));
}

// The part of v across w; FALSE when w has no length.
BOOL AcrossAxis(const D3DXVECTOR3& v, const D3DXVECTOR3& w, D3DXVECTOR3* u)
{
    const float ww = D3DXVec3Dot(&w, &w);
    if (!(ww > 0.0f))
        return FALSE;
    *u = v - w * (D3DXVec3Dot(&w, &v) / ww);
    return TRUE;
}

void Swirl(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    D3DXVECTOR4 w4;
    ChildSource(node, l, e, &w4);
    const D3DXVECTOR4& v4 = Attr4(e, l->velocity);
    const D3DXVECTOR3 v = Xyz(v4), w = Xyz(w4);
    D3DXVECTOR3 u;
    if (AcrossAxis(v, w, &u))
    {
        const D3DXVECTOR3 a = u * dt;
        D3DXVECTOR3 turn;
        D3DXVec3Cross(&turn, &v, &w);
        D3DXVECTOR3 b = a + turn * (AttrF(e, l->coupling) * dt);
        D3DXVec3Normalize(&b, &b);
        const D3DXVECTOR3 add = b * D3DXVec3Length(&a) - a;
        f->x += add.x;
        f->y += add.y;
        f->z += add.z;
    }
    f->w -= v4.w * dt;
}

void SwirlMassExact(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    D3DXVECTOR4 w4;
    ChildSource(node, l, e, &w4);
    const D3DXVECTOR3 v = Xyz(Attr4(e, l->velocity)), w = Xyz(w4);
    const float m = AttrF(e, l->mass);
    D3DXVECTOR3 u;
    if (!(D3DXVec3Dot(&w, &w) > kMinStep) || !AcrossAxis(v, w, &u) || !(D3DXVec3Length(&u) > kMinStep) ||
        m == 0.0f || !(dt > 0.0f))
        return;
    D3DXVECTOR3 turn;
    D3DXVec3Cross(&turn, &v, &w);
    D3DXVECTOR3 q = u + turn * (AttrF(e, l->coupling) * dt / m);
    D3DXVec3Normalize(&q, &q);
    const D3DXVECTOR3 add = (q * D3DXVec3Length(&u) - u) * (m / dt);
    f->x += add.x;
    f->y += add.y;
    f->z += add.z;
}

void SourceAsForce(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float)
{
    D3DXVECTOR4 w;
    ChildSource(node, l, e, &w);
    *f += w;
}

void NoiseForce(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    ApplyNoiseForce(node, l, e, f, dt);
}

// k m / (k dt + m), 0 when the denominator is 0.
float StableFactor(float k, float m, float dt)
{
    const float denominator = k * dt + m;
    return denominator != 0.0f ? k * m / denominator : 0.0f;
}

void StableLinearDrag(SEffectOpHeader*, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    *f -= Attr4(e, l->velocity) * StableFactor(AttrF(e, l->drag), AttrF(e, l->mass), dt);
}

void StableVelocityMatching(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    D3DXVECTOR4 w;
    ChildSource(node, l, e, &w);
    *f += (w - Attr4(e, l->velocity)) * StableFactor(AttrF(e, l->drag), AttrF(e, l->mass), dt);
}

// q m / (c m + q dt) with q = (|r| + c) k; 0 when the denominator is 0.
float QuadraticFactor(const D3DXVECTOR4& r, float c, float k, float m, float dt)
{
    const D3DXVECTOR3 r3 = Xyz(r);
    const float q = (D3DXVec3Length(&r3) + c) * k;
    const float denominator = c * m + q * dt;
    return denominator != 0.0f ? q * m / denominator : 0.0f;
}

void StableQuadraticDrag(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    const D3DXVECTOR4& v = Attr4(e, l->velocity);
    *f -= v * QuadraticFactor(v, FloatAt(node, kHeaderBytes), AttrF(e, l->drag), AttrF(e, l->mass), dt);
}

void StableQuadraticMatching(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    D3DXVECTOR4 w;
    ChildSource(node, l, e, &w, kHeaderBytes + 4);
    const D3DXVECTOR4 r = w - Attr4(e, l->velocity);
    *f += r * QuadraticFactor(r, FloatAt(node, kHeaderBytes), AttrF(e, l->drag), AttrF(e, l->mass), dt);
}

// r = the per-axis stable drag of u in the world matrix's frame, times m / dt;
// *ok FALSE (nothing to add) when k dt or dt is 0.
void AnisotropicCommon(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4 u, float dt,
                       D3DXVECTOR4* out, BOOL* ok)
{
    const float k = AttrF(e, l->drag), m = AttrF(e, l->mass);
    *ok = FALSE;
    if (!(k * dt != 0.0f) || !(dt > 0.0f))
        return;
    const D3DXVECTOR4 p = Vec4At(node, kHeaderBytes, 4);
    TransformBy(&u, &AttrM(e, l->inverseWorldMatrix));
    const float ease = m / (k * dt);
    float* axis = (float*)&u;
    const float* pa = (const float*)&p;
    for (int i = 0; i < 3; ++i)
    {
        const float denominator = pa[i] + ease;
        axis[i] = denominator != 0.0f ? axis[i] * pa[i] / denominator : 0.0f;
    }
    TransformBy(&u, &AttrM(e, l->worldMatrix));
    *out = u * (m / dt);
    *ok = TRUE;
}

void AnisotropicDragForce(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    D3DXVECTOR4 v = Attr4(e, l->velocity);
    v.w = 0.0f;
    D3DXVECTOR4 r;
    BOOL ok;
    AnisotropicCommon(node, l, e, v, dt, &r, &ok);
    if (ok)
        AddXyz(f, r, -1.0f);
}

void ParameterForce(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float)
{
    SParameterNode* parameter = LinkAt<SParameterNode>(node, kHeaderBytes);
    if (!parameter)
        return;
    D3DXVECTOR4 w;
    ReadParameterNode(parameter, l, e, &w);
    *f += w;
}

void AnisotropicMatching(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* f, float dt)
{
    D3DXVECTOR4 w;
    ChildSource(node, l, e, &w, kHeaderBytes + 16);
    D3DXVECTOR4 r;
    BOOL ok;
    AnisotropicCommon(node, l, e, w - Attr4(e, l->velocity), dt, &r, &ok);
    if (ok)
        *f += r;
}

//---------------------------------------------------------------------------
// Vector sources
//---------------------------------------------------------------------------

void FieldAt(SFieldNode* field, D3DXVECTOR4* out, const D3DXVECTOR4& point, const SEffectParentRecord* parent)
{
    if (!field)
    {
        *out = D3DXVECTOR4(0, 0, 0, 0);
        return;
    }
    field->parent = parent;
    EvaluateField(field, out, &point);
    field->parent = NULL;
}

SFieldNode* FieldLink(SEffectOpHeader* node) { return LinkAt<SFieldNode>(node, kHeaderBytes); }

void SingleField(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* out)
{
    const DWORD kind = node->type;
    const D3DXMATRIX* parent2 = ParentFieldFrame(l, e);
    const D3DXMATRIX* source = &AttrM(e, l->sourceMatrix);
    const SEffectParentRecord* parent = (kind == 7 || kind == 8) ? ParentOf(l, e) : NULL;
    D3DXVECTOR4 point = kind == 0 || kind == 7 ? Attr4(e, l->position) : Attr4(e, l->worldPosition);
    if (kind == 9)
        TransformBy(&point, parent2);
    FieldAt(FieldLink(node), out, point, parent);
    if (kind == 1 || kind == 3)
        TransformBy(out, parent2);
    if (kind == 2 || kind == 3 || kind == 8 || kind == 9)
        TransformBy(out, source);
}

// Sums group [first, last) of a field list at the point; the first
// evaluation writes when *written is FALSE, later ones add.
void SumGroup(SEffectOpHeader* node, UINT linksAt, DWORD first, DWORD last, const D3DXVECTOR4& point,
              const SEffectParentRecord* parent, D3DXVECTOR4* sum, BOOL* written)
{
    for (DWORD i = first; i < last; ++i)
    {
        D3DXVECTOR4 value;
        FieldAt(LinkAt<SFieldNode>(node, linksAt + 4 * i), &value, point, parent);
        if (*written)
            *sum += value;
        else
            *sum = value;
        *written = TRUE;
    }
}

void FieldList(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* out)
{
    const DWORD kind = node->type;
    const BOOL threeGroups = kind >= 10;
    const UINT linksAt = kHeaderBytes + (threeGroups ? 12 : 8);
    const DWORD end1 = U32At(node, kHeaderBytes);
    const DWORD end2 = U32At(node, kHeaderBytes + 4);
    const DWORD end3 = threeGroups ? U32At(node, kHeaderBytes + 8) : end2;
    const D3DXMATRIX* parent2 = ParentFieldFrame(l, e);
    const D3DXMATRIX* source = &AttrM(e, l->sourceMatrix);
    const SEffectParentRecord* parent = ParentOf(l, e);
    const D3DXVECTOR4& p = Attr4(e, l->position);
    const D3DXVECTOR4& w = Attr4(e, l->worldPosition);
    *out = D3DXVECTOR4(0, 0, 0, 0);
    BOOL written = FALSE;
    SumGroup(node, linksAt, 0, end1, p, NULL, out, &written);
    if (kind == 10)
    {
        SumGroup(node, linksAt, end1, end2, p, parent, out, &written);
        return;
    }
    if (end2 <= end1 && end3 <= end2)
        return;
    D3DXVECTOR4 second(0, 0, 0, 0);
    BOOL secondWritten = FALSE;
    SumGroup(node, linksAt, end1, end2, w, threeGroups ? parent : NULL, &second, &secondWritten);
    if (threeGroups)
        SumGroup(node, linksAt, end2, end3, w, NULL, &second, &secondWritten);
    if (kind == 4 || kind == 6 || kind == 12)
        TransformBy(&second, parent2);
    if (kind != 4)
        TransformBy(&second, source);
    *out += second;
}

void ExternalField(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, D3DXVECTOR4* out)
{
    const DWORD kind = node->type;
    const DWORD slot = U32At(node, kHeaderBytes);
    PFNExternalVectorField field = slot < kExternalVectorFieldSlots ? g_ExternalVectorFields[slot] : NULL;
    *out = D3DXVECTOR4(0, 0, 0, 0);
    if (field)
        field(out, &Attr4(e, l->worldPosition));
    const DWORD form = (kind - 13) % 4;  // 0 plain, 1 parent 2, 2 source, 3 both
    if (form == 1 || form == 3)
        TransformBy(out, ParentFieldFrame(l, e));
    if (form >= 2)
        TransformBy(out, &AttrM(e, l->sourceMatrix));
    if (kind >= 17)
    {
        D3DXVECTOR4 child;
        ApplyVectorSource(ChildOf(node, kHeaderBytes + 4), l, e, &child);
        *out += child;
    }
}

void WriteZeros(D3DXVECTOR4* out) { *out = D3DXVECTOR4(0, 0, 0, 0); }

void ZeroField(D3DXVECTOR4* out, const D3DXVECTOR4*) { WriteZeros(out); }

// The apply depth is bounded as the bind depth is, whatever the data says.
UINT s_applyDepth = 0;

struct SApplyDepth
{
    SApplyDepth() { ++s_applyDepth; }
    ~SApplyDepth() { --s_applyDepth; }
    BOOL TooDeep() const { return s_applyDepth > kMaxEffectOpDepth; }
};

#define ROW_E(f) {BindElementRow, f, NULL, NULL}
#define ROW_F(f) {BindForceRow, NULL, f, NULL}
#define ROW_S(f) {BindSourceRow, NULL, NULL, f}
}  // namespace

const SEffectOpEntry g_EffectOpTable[kEffectOpRows] = {
    ROW_E(NewtonStep), ROW_E(MoveBySource), ROW_E(SetFromParameter), ROW_E(Nothing), ROW_E(MoveByParameter),
    ROW_E(LocalToWorld), ROW_E(ParentToWorld), ROW_E(LocalAndParent), ROW_E(VelocityFromMotion),
    ROW_E(WithEffectObject), ROW_E(InverseFrame), ROW_E(Hook),
    ROW_F(Gravity), ROW_F(ConstantForce), ROW_F(LinearDrag), ROW_F(VelocityMatching), ROW_F(AccelerationSource),
    ROW_F(CoupledSource), ROW_F(Swirl), ROW_F(SwirlMassExact), ROW_F(SourceAsForce), ROW_F(NoiseForce),
    ROW_F(StableLinearDrag), ROW_F(StableVelocityMatching), ROW_F(StableQuadraticDrag),
    ROW_F(StableQuadraticMatching), ROW_F(AnisotropicDragForce), ROW_F(ParameterForce), ROW_F(AnisotropicMatching),
    ROW_S(SingleField), ROW_S(SingleField), ROW_S(SingleField), ROW_S(SingleField), ROW_S(FieldList),
    ROW_S(FieldList), ROW_S(FieldList), ROW_S(SingleField), ROW_S(SingleField), ROW_S(SingleField),
    ROW_S(FieldList), ROW_S(FieldList), ROW_S(FieldList), ROW_S(ExternalField), ROW_S(ExternalField),
    ROW_S(ExternalField), ROW_S(ExternalField), ROW_S(ExternalField), ROW_S(ExternalField), ROW_S(ExternalField),
    ROW_S(ExternalField),
};

PFNExternalVectorField g_ExternalVectorFields[kExternalVectorFieldSlots] = {ZeroField, ZeroField, ZeroField,
                                                                            ZeroField};

BOOL BindVectorSource(const SEffectOpBlock* block, SEffectOpHeader* node)
{
    return BindRoot(block, node, FAMILY_SOURCE);
}

BOOL BindForce(const SEffectOpBlock* block, SEffectOpHeader* node)
{
    return BindRoot(block, node, FAMILY_FORCE);
}

BOOL BindElementOperator(const SEffectOpBlock* block, SEffectOpHeader* node)
{
    return BindRoot(block, node, FAMILY_ELEMENT);
}

void SetElementOperatorHook(SEffectOpHeader* node, BOOL on)
{
    if (node->type >= kElementOperatorKinds)
        return;
    node->entry = on ? kElementOperatorHookKind : node->type;
}

namespace
{
void ApplyRow(SEffectOpHeader* node, const SElementLayout* l, BYTE* e, float dt, DWORD row)
{
    g_EffectOpTable[row].ApplyElement(node, l, e, dt);
}
}  // namespace

void ApplyElementOperator(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, float dt)
{
    SApplyDepth depth;
    // A refused or unbound node does nothing.
    if (depth.TooDeep() || node->bound == 0 || node->entry >= kElementOperatorKinds)
        return;
    g_EffectOpTable[node->entry].ApplyElement(node, layout, element, dt);
}

void ApplyForce(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, D3DXVECTOR4* force, float dt)
{
    SApplyDepth depth;
    if (depth.TooDeep() || node->bound == 0 || node->entry < kFirstForceTermRow ||
        node->entry >= kFirstVectorSourceRow)
        return;
    g_EffectOpTable[node->entry].ApplyForce(node, layout, element, force, dt);
}

void ApplyVectorSource(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, D3DXVECTOR4* out)
{
    SApplyDepth depth;
    if (depth.TooDeep() || node->bound == 0 || node->entry < kFirstVectorSourceRow || node->entry >= kEffectOpRows)
    {
        WriteZeros(out);
        return;
    }
    g_EffectOpTable[node->entry].ApplySource(node, layout, element, out);
}
