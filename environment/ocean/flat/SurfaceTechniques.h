// The ways the flat and the simple-wave ocean shade their water. A technique
// is an ordered list of passes, each a vertex shader, an optional pixel
// shader and fixed-function states recorded once into a pair of Direct3D
// state blocks (apply and restore) and replayed by the ocean's draw. The
// richest technique the device can run for the maps the scene asks for is
// chosen at every set-up and device reset; the basic technique is the last
// resort. Pass states go straight to the device inside the recording, not
// through the render-state cache.
#pragma once

#include <d3d9.h>

#include <functional>

#include "environment/ocean/OceanShaders.h"

class CDX3DDevice;
class CDXOcean;
class IOceanEnvironment;
struct SOceanShoalRecord;

// Vertex-shader resources of the flat ocean; the simple-wave ocean's are 100
// higher.
enum EOceanSurfaceShader
{
    OCEAN_VS_BASIC = 600,
    OCEAN_VS_BASIC_SHOAL_DATA = 601,
    OCEAN_VS_SHOAL_FRESNEL_MAP = 602,
    OCEAN_VS_SHOAL_FRESNEL_DATA = 603,
    OCEAN_VS_SHOAL_FRESNEL_MAP_REFLECT = 604,
    OCEAN_VS_SHOAL_FRESNEL_DATA_REFLECT = 605,
    OCEAN_VS_SHOAL_FRESNEL_MAP_FOAM = 606,
    OCEAN_VS_SHOAL_FRESNEL_DATA_FOAM = 607,
    OCEAN_VS_SHOAL_REFRACTION_FRESNEL_MAP = 608,
    OCEAN_VS_SHOAL_REFRACTION_FRESNEL_DATA = 609,
    OCEAN_VS_BODY_MAP = 610,
    OCEAN_VS_BODY_DATA = 611,
    OCEAN_VS_REFLECTION_PASS = 612,
    OCEAN_VS_FOAM_PASS = 613,
    OCEAN_VS_SUN_GLITTER = 614,
    OCEAN_VS_FRESNEL = 615,
    OCEAN_VS_FRESNEL_REFLECT = 616,
    OCEAN_VS_FRESNEL_FOAM = 617,
    OCEAN_VS_REFRACTION_FRESNEL = 618,
    OCEAN_VS_REFRACTION_FRESNEL_REFLECT = 619,
    OCEAN_VS_REFRACTION_FRESNEL_FOAM = 620,
};
const WORD kSimpleWaveShaderOffset = 100;

// What a successful choice recorded.
enum EOceanTechniqueKind
{
    OCEAN_TECHNIQUE_FAILED = 0,
    OCEAN_TECHNIQUE_FIXED_FUNCTION,  // fixed-function stages, sun colour in the texture factor
    OCEAN_TECHNIQUE_PIXEL_SHADER_20, // one pass that takes its colours from pixel-shader constants
};

// The technique builders of one ocean. They read the ocean's maps and
// environment and fill the ocean's pass list.
class COceanSurfaceTechniques
{
public:
    COceanSurfaceTechniques(CDXOcean* ocean, COceanPassList* passes, BOOL simpleWave);

    // Steps after the common shader and the baseline state: tries the
    // techniques richest first. The list holds exactly the chosen technique
    // on success; on failure it may hold a partly recorded one (the caller
    // empties it).
    EOceanTechniqueKind ChooseTechnique(CDX3DDevice* device, BOOL pixelShader11, BOOL pixelShader20);

    // 0 none, 1 the scene's shoal texture, 2 the shoal map.
    int GetShoalKind();
    // The texture of the first stage for the shoal: the scene's shoal
    // texture for kind 1, otherwise the shoal map (either may be NULL).
    IDirect3DTexture9* GetShoalTexture(CDX3DDevice* device, int kind);

    // The programmable techniques (not available yet: FALSE).
    BOOL CreatePixelShader20Technique(CDX3DDevice* device);
    BOOL CreatePixelShader11Technique(CDX3DDevice* device);

    // The one-pass fixed-function techniques, in the LERP or the blend form.
    BOOL CreateFresnelTechnique(CDX3DDevice* device, BOOL lerp);
    BOOL CreateShoalFresnelTechnique(CDX3DDevice* device, BOOL lerp);
    BOOL CreateShoalRefractionFresnelTechnique(CDX3DDevice* device, BOOL lerp);
    // The additive sun glitter pass, masked by the shadow map when there is
    // one and the device accepts it.
    BOOL CreateSunGlitterPass(CDX3DDevice* device);
    // Water body, reflection, glitter and foam in passes of their own.
    BOOL CreateMultiPassTechnique(CDX3DDevice* device);
    // One pass: the shoal over the water colour.
    BOOL CreateBasicTechnique(CDX3DDevice* device);

    // State calls issued inside a recording.
    void RecordFresnelStages(IDirect3DDevice9* d3d, DWORD stage, IDirect3DTexture9* reflection, BOOL lerp);
    void RecordFoamStage(CDX3DDevice* device, DWORD stage, IDirect3DTexture9* foam);

    // The recording brackets: the render state is saved around each block.
    static BOOL BeginPassRecording(CDX3DDevice* device);
    static IDirect3DStateBlock9* EndPassRecording(CDX3DDevice* device);

private:
    typedef std::function<void(IDirect3DDevice9*)> CStateCalls;

    IOceanEnvironment* Environment() const;
    WORD ShaderId(WORD flatId) const { return (WORD)(flatId + (m_bSimpleWave ? kSimpleWaveShaderOffset : 0)); }
    // Loads the vertex shader and records the state calls twice (apply and
    // restore block); the shader is set first in both. FALSE leaves the
    // record released.
    BOOL RecordPass(CDX3DDevice* device, WORD flatShaderId, int textureStage, const CStateCalls& states,
                    SOceanPass* pass);
    // A one-pass technique after its requirement test: the common states,
    // the technique's own, validation, the glitter.
    BOOL FinishOnePassTechnique(CDX3DDevice* device, WORD flatShaderId, int textureStage, DWORD layoutStages,
                                const CStateCalls& states);
    // Validates a pass of the multi-pass technique; FALSE releases it and
    // empties the list.
    BOOL ValidateAndAppend(CDX3DDevice* device, SOceanPass* pass);
    // Stage 0 of the water body: the shoal texture blended over the diffuse
    // colour when the device can, else the diffuse colour.
    void RecordShoalStage(IDirect3DDevice9* d3d, IDirect3DTexture9* shoal, BOOL linear, BOOL canBlend);
    BOOL IsReflectionMapOn();
    const D3DCAPS9& Caps(CDX3DDevice* device) const;

    CDXOcean* m_pOcean;
    COceanPassList* m_pPasses;
    BOOL m_bSimpleWave;
};
