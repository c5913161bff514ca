// The operator library of the effect engine's element trees: element
// operators (integrate, set or move an element, derive its world position),
// force terms (gravity, forces, drags, matching, swirl) and vector sources
// (field objects and external fields in several frames). Trees come with
// the effect data as one block; links are byte offsets from the linking
// node, 0 for none. Binding checks a whole tree against its block once and
// picks each node's kind-table row; applying is then a chain of direct calls.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "engine/model/effect/EffectEngine.h"

// The bytes the trees of one effect live in.
struct SEffectOpBlock
{
    BYTE* begin;
    BYTE* end;
};

struct SEffectOpBindContext;
typedef BOOL (*PFNEffectOpBind)(SEffectOpBindContext* context, SEffectOpHeader* node);
typedef void (*PFNElementOperatorApply)(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element,
                                        float dt);
typedef void (*PFNForceApply)(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element,
                              D3DXVECTOR4* force, float dt);
typedef void (*PFNVectorSourceApply)(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element,
                                     D3DXVECTOR4* out);

// One kind-table row: bind once, apply every update (one of the three
// apply forms, by family).
struct SEffectOpEntry
{
    PFNEffectOpBind Bind;
    PFNElementOperatorApply ApplyElement;
    PFNForceApply ApplyForce;
    PFNVectorSourceApply ApplySource;
};

const UINT kElementOperatorKinds = 12;
const UINT kForceTermKinds = 17;
const UINT kVectorSourceKinds = 21;
const UINT kFirstForceTermRow = kElementOperatorKinds;
const UINT kFirstVectorSourceRow = kFirstForceTermRow + kForceTermKinds;
const UINT kEffectOpRows = kFirstVectorSourceRow + kVectorSourceKinds;
const UINT kElementOperatorHookKind = 11;
// Deeper trees are refused.
const UINT kMaxEffectOpDepth = 32;

extern const SEffectOpEntry g_EffectOpTable[kEffectOpRows];

// Four external fields (out, point); each slot starts as a function that
// writes zeros. The sea scene puts its own into slot 0.
const UINT kExternalVectorFieldSlots = 4;
typedef void (*PFNExternalVectorField)(D3DXVECTOR4* out, const D3DXVECTOR4* point);
extern PFNExternalVectorField g_ExternalVectorFields[kExternalVectorFieldSlots];

// FALSE when the tree leaves its block, links a node of another family or
// one of its own ancestors, names a kind outside its family's rows or an
// external slot outside the four, or is too deep; a refused root does nothing
// when applied.
BOOL BindVectorSource(const SEffectOpBlock* block, SEffectOpHeader* node);
BOOL BindForce(const SEffectOpBlock* block, SEffectOpHeader* node);
BOOL BindElementOperator(const SEffectOpBlock* block, SEffectOpHeader* node);
void SetElementOperatorHook(SEffectOpHeader* node, BOOL on);

void ApplyElementOperator(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, float dt);
void ApplyForce(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, D3DXVECTOR4* force, float dt);
void ApplyVectorSource(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, D3DXVECTOR4* out);
