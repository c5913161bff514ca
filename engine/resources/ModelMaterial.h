// The three table-driven families the model data draws its meshes with:
// material types (colours to a Direct3D material and material sources),
// layer-blend modes (several texture layers over the free texture stages
// and extra blended passes) and texture-coordinate animators (scrolling and
// flip books). Each family is a fixed table indexed by a number stored in
// the model data; every state change goes through the render-state cache.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

class CDXRenderState;
class CDXModelLayeredMesh;
class CDXModelTextureTables;

// A model material: its type (0 to 3) and the colour values the type uses,
// c1 to c11 in the file's order.
struct SModelMaterial
{
    WORD type;
    float c[11];
};

struct SMaterialType
{
    void (*Apply)(const SModelMaterial* m, CDXRenderState* rs);
    void (*GetMaterial)(const SModelMaterial* m, D3DMATERIAL9* out);
    void (*SetColor)(SModelMaterial* m, float r, float g, float b, float a);
    void (*SetAmbient)(SModelMaterial* m, float r, float g, float b, float a);
    void (*SetDiffuse)(SModelMaterial* m, float r, float g, float b, float a);
    void (*SetSpecular)(SModelMaterial* m, float r, float g, float b, float a);
    void (*SetAlpha)(SModelMaterial* m, float a);
};

const UINT kMaterialTypeCount = 4;
extern const SMaterialType g_MaterialTypes[kMaterialTypeCount];
// The row of a material's type; an unknown type uses the row of type 0.
const SMaterialType& GetMaterialType(const SModelMaterial* m);

// The model's animation clock as the animators read it.
struct SAnimationTime
{
    float seconds;
    DWORD milliseconds;
};

enum ETextureAnimatorKind
{
    TEXANIM_SCROLL = 0,
    TEXANIM_FLIPBOOK = 1,
    TEXANIM_FRAMECYCLE = 2,
};

const BYTE kTextureAnimatorIntegerTiming = 0x1;

struct STextureAnimator
{
    BYTE flags;
    BYTE kind;
    float speedU;  // scroll
    float speedV;
    WORD columns;  // flip book
    WORD rows;
    DWORD frameCount;  // frame cycle
    float rate;        // frames per second
    DWORD intervalMs;  // with integer timing
};

// Sets the stage's texture transform; returns the frame offset the binding
// adds to the layer's base frame.
UINT ApplyTextureAnimator(const STextureAnimator* animator, CDXRenderState* rs, UINT stage,
                          const SAnimationTime* time);

const UINT kLayerBlendModeCount = 4;
typedef void (*PFNLayerBlend)(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                              CDXModelTextureTables* tables);
extern const PFNLayerBlend g_LayerBlendModes[kLayerBlendModeCount];
// Draws the mesh with its own blend mode (an unknown mode draws as mode 0).
void DrawLayeredMesh(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                     CDXModelTextureTables* tables);
