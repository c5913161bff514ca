#include "engine/shader/VSModules.h"

namespace
{
enum
{
    USAGE_POSITION = 0,
    USAGE_BLENDWEIGHT = 1,
    USAGE_NORMAL = 3,
    USAGE_TEXCOORD = 5,
    USAGE_COLOR = 10,
};

const DWORD kFlagNormalize = 0x10;
const DWORD kFlagSpecular = 0x20;
const DWORD kFlagLighting = 0x4000;

inline BOOL IsPretransformed(const CDXVertexShader* gen)
{
    return (gen->m_fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
}

inline BOOL HasNormal(const CDXVertexShader* gen)
{
    return (gen->m_fvf & D3DFVF_NORMAL) != 0;
}

inline BOOL HasDiffuse(const CDXVertexShader* gen)
{
    return (gen->m_fvf & D3DFVF_DIFFUSE) != 0;
}

inline BOOL HasSpecularColor(const CDXVertexShader* gen)
{
    return (gen->m_fvf & D3DFVF_SPECULAR) != 0;
}

inline void Declare(SVSInputDecl* decls, UINT reg, BYTE usage, BYTE index)
{
    decls[reg].usage = usage;
    decls[reg].usageIndex = index;
}

const char* const kWorldPosition[4] = {
    "mul r4,c[9],v0.x\nmad r4,c[9+1],v0.y,r4\nmad r4,c[9+2],v0.z,r4\nmad r4,c[9+3],v0.w,r4\n",

    "mul r0,c[9],v0.x\nmad r0,c[9+1],v0.y,r0\nmad r0,c[9+2],v0.z,r0\nmad r0,c[9+3],v0.w,r0\n"
    "mul r1,c[13],v0.x\nmad r1,c[13+1],v0.y,r1\nmad r1,c[13+2],v0.z,r1\nmad r1,c[13+3],v0.w,r1\n"
    "mad r4,r0,v1.x,r1\nmad r4,r1,-v1.x,r4\n",

    "mul r0,c[9],v0.x\nmad r0,c[9+1],v0.y,r0\nmad r0,c[9+2],v0.z,r0\nmad r0,c[9+3],v0.w,r0\n"
    "mul r1,c[13],v0.x\nmad r1,c[13+1],v0.y,r1\nmad r1,c[13+2],v0.z,r1\nmad r1,c[13+3],v0.w,r1\n"
    "mul r2,c[17],v0.x\nmad r2,c[17+1],v0.y,r2\nmad r2,c[17+2],v0.z,r2\nmad r2,c[17+3],v0.w,r2\n"
    "mad r4,r0,v1.x,r2\nmad r4,r2,-v1.x,r4\nmad r4,r1,v1.y,r4\nmad r4,r2,-v1.y,r4\n",

    "mul r0,c[9],v0.x\nmad r0,c[9+1],v0.y,r0\nmad r0,c[9+2],v0.z,r0\nmad r0,c[9+3],v0.w,r0\n"
    "mul r1,c[13],v0.x\nmad r1,c[13+1],v0.y,r1\nmad r1,c[13+2],v0.z,r1\nmad r1,c[13+3],v0.w,r1\n"
    "mul r2,c[17],v0.x\nmad r2,c[17+1],v0.y,r2\nmad r2,c[17+2],v0.z,r2\nmad r2,c[17+3],v0.w,r2\n"
    "mul r3,c[21],v0.x\nmad r3,c[21+1],v0.y,r3\nmad r3,c[21+2],v0.z,r3\nmad r3,c[21+3],v0.w,r3\n"
    "mad r4,r0,v1.x,r3\nmad r4,r3,-v1.x,r4\nmad r4,r1,v1.y,r4\nmad r4,r3,-v1.y,r4\n"
    "mad r4,r2,v1.z,r4\nmad r4,r3,-v1.z,r4\n",
};

const char* const kWorldNormal[4] = {
    "mul r7,c[9],v3.x\nmad r7,c[9+1],v3.y,r7\nmad r7,c[9+2],v3.z,r7\n",

    "mul r0,c[9],v3.x\nmad r0,c[9+1],v3.y,r0\nmad r0,c[9+2],v3.z,r0\n"
    "mul r1,c[13],v3.x\nmad r1,c[13+1],v3.y,r1\nmad r1,c[13+2],v3.z,r1\n"
    "mad r7,r0,v1.x,r1\nmad r7,r1,-v1.x,r7\n",

    "mul r0,c[9],v3.x\nmad r0,c[9+1],v3.y,r0\nmad r0,c[9+2],v3.z,r0\n"
    "mul r1,c[13],v3.x\nmad r1,c[13+1],v3.y,r1\nmad r1,c[13+2],v3.z,r1\n"
    "mul r2,c[17],v3.x\nmad r2,c[17+1],v3.y,r2\nmad r2,c[17+2],v3.z,r2\n"
    "mad r7,r0,v1.x,r2\nmad r7,r2,-v1.x,r7\nmad r7,r1,v1.y,r7\nmad r7,r2,-v1.y,r7\n",

    "mul r0,c[9],v3.x\nmad r0,c[9+1],v3.y,r0\nmad r0,c[9+2],v3.z,r0\n"
    "mul r1,c[13],v3.x\nmad r1,c[13+1],v3.y,r1\nmad r1,c[13+2],v3.z,r1\n"
    "mul r2,c[17],v3.x\nmad r2,c[17+1],v3.y,r2\nmad r2,c[17+2],v3.z,r2\n"
    "mul r3,c[21],v3.x\nmad r3,c[21+1],v3.y,r3\nmad r3,c[21+2],v3.z,r3\n"
    "mad r7,r0,v1.x,r3\nmad r7,r3,-v1.x,r7\nmad r7,r1,v1.y,r7\nmad r7,r3,-v1.y,r7\n"
    "mad r7,r2,v1.z,r7\nmad r7,r3,-v1.z,r7\n",
};

const char* const kLightAddress[8] = {
    "mov a0.x,c34.x\n", "mov a0.x,c34.y\n", "mov a0.x,c34.z\n", "mov a0.x,c34.w\n",
    "mov a0.x,c35.x\n", "mov a0.x,c35.y\n", "mov a0.x,c35.z\n", "mov a0.x,c35.w\n",
};

const char* const kTexMatrixAddress[8] = {
    "mov a0.x,c36.x\n", "mov a0.x,c36.y\n", "mov a0.x,c36.z\n", "mov a0.x,c36.w\n",
    "mov a0.x,c37.x\n", "mov a0.x,c37.y\n", "mov a0.x,c37.z\n", "mov a0.x,c37.w\n",
};

const char kPointLight[] =
    "sub r0.xyz,c[a0.x+1],r4\ndp3 r0.w,r0.xyz,r0.xyz\nrsq r1.x,r0.w\nmad r2.x,r0.w,c[a0.x+2].z,c[a0.x+2].x\n"
    "mul r0,r0,r1.x\nmad r2.x,r0.w,c[a0.x+2].y,r2.x\nrcp r3.x,r2.x\ndp3 r1.x,r7,r0\nmax r2.x,r1.x,c0.x\n"
    "mul r3,c[a0.x],r3.x\nmad r9.xyz,r2.x,r3,r9\n";

const char kSpotLight[] =
    "sub r0.xyz,c[a0.x+1],r4\ndp3 r0.w,r0.xyz,r0.xyz\nrsq r1.x,r0.w\nmad r2.x,r0.w,c[a0.x+2].z,c[a0.x+2].x\n"
    "mul r0,r0,r1.x\nmad r2.x,r0.w,c[a0.x+2].y,r2.x\ndp3 r3.x,r0,-c[a0.x+3]\nrcp r2.x,r2.x\n"
    "sub r3.x,r3.x,c[a0.x+4].y\nmul r3.x,r3.x,c[a0.x+4].z\nmax r3.x,r3.x,c0.x\nmin r3.x,r3.x,c0.w\n"
    "mul r3.x,r3.x,r2.x\ndp3 r1.x,r7,r0\nmax r2.x,r1.x,c0.x\nmul r3,c[a0.x],r3.x\nmad r9.xyz,r2.x,r3,r9\n";

const char kPointSpecular[] =
    "sub r2,r0,r11\ndp3 r0.w,r2,r2\nrsq r0.w,r0.w\nmul r2,r2,r0.w\ndp3 r1.yz,r2,r7\nmov r1.w,c26.w\n"
    "lit r0,r1\nmad r10.xyz,r0.z,r3,r10\n";

const char kDirectionalLight[] = "dp3 r0.x,r7,-c[a0.x+1]\nmax r1.x,r0.x,c0.x\nmad r9.xyz,r1.x,c[a0.x],r9\n";

const char kDirectionalSpecular[] =
    "add r1,r11,c[a0.x+1]\ndp3 r0.w,r1,r1\nrsq r0.w,r0.w\nmul r1,r1,r0.w\ndp3 r0.yz,-r1,r7\nmov r0.w,c26.w\n"
    "lit r0,r0\nmad r10.xyz,r0.z,c[a0.x],r10\n";

const char kHemisphereLight[] = "dp3 r0.x,r7,c[a0.x+1]\nmad r9.xyz,c[a0.x],r0.x,r9\n";
}  // namespace

//---------------------------------------------------------------------------
// Position

BOOL CDXVSModuleVertex::DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls)
{
    if (IsPretransformed(gen))
        return TRUE;
    Declare(decls, 0, USAGE_POSITION, 0);
    if (gen->GetBlendWeightCount() != 0)
        Declare(decls, 1, USAGE_BLENDWEIGHT, 0);
    return TRUE;
}

BOOL CDXVSModuleVertex::EmitCode(CDXVertexShader* gen, std::string* text)
{
    if (IsPretransformed(gen))
        return TRUE;
    *text += kWorldPosition[gen->GetBlendWeightCount()];
    gen->MarkEmitted(CDXVertexShader::EMIT_R4_WORLDPOS);
    if (gen->NeedsRegister(gen->m_viewPositionRequest))
    {
        *text += "mul r5,c[5],r4.x\nmad r5,c[5+1],r4.y,r5\nmad r5,c[5+2],r4.z,r5\nmad r5,c[5+3],r4.w,r5\n";
        gen->MarkEmitted(CDXVertexShader::EMIT_R5_VIEWPOS);
    }
    if (gen->NeedsRegister(gen->m_clipPositionRequest))
    {
        *text += "mul r6,c[1],r4.x\nmad r6,c[1+1],r4.y,r6\nmad r6,c[1+2],r4.z,r6\nmad r6,c[1+3],r4.w,r6\n";
        gen->MarkEmitted(CDXVertexShader::EMIT_R6_CLIPPOS);
    }
    if (gen->NeedsRegister(gen->m_eyeVectorRequest))
    {
        *text += "sub r11,r4,c25\ndp3 r0.x,r11,r11\nrsq r0.x,r0.x\nmul r11,r11,r0.x\n";
        gen->MarkEmitted(CDXVertexShader::EMIT_R11_EYEVECTOR);
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Normal

BOOL CDXVSModuleNormal::DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls)
{
    if (!HasNormal(gen))
        return TRUE;
    Declare(decls, 3, USAGE_NORMAL, 0);
    if (gen->GetBlendWeightCount() != 0)
        Declare(decls, 1, USAGE_BLENDWEIGHT, 0);
    return TRUE;
}

BOOL CDXVSModuleNormal::EmitCode(CDXVertexShader* gen, std::string* text)
{
    if (!HasNormal(gen))
        return TRUE;
    *text += kWorldNormal[gen->GetBlendWeightCount()];
    gen->MarkEmitted(CDXVertexShader::EMIT_R7_WORLDNORMAL);
    if (gen->m_flags & kFlagNormalize)
        *text += "dp3 r0,r7,r7\nrsq r0.x, r0.x\nmul r7, r7, r0.x\n";
    if (gen->NeedsRegister(gen->m_viewNormalRequest))
    {
        *text += "mul r8,c[5],r7.x\nmad r8,c[5+1],r7.y,r8\nmad r8,c[5+2],r7.z,r8\n";
        gen->MarkEmitted(CDXVertexShader::EMIT_R8_VIEWNORMAL);
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Output position

BOOL CDXVSModuleOutputVertex::DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls)
{
    if (IsPretransformed(gen))
        Declare(decls, 0, USAGE_POSITION, 0);
    return TRUE;
}

BOOL CDXVSModuleOutputVertex::EmitCode(CDXVertexShader* gen, std::string* text)
{
    if (gen->IsEmitted(CDXVertexShader::EMIT_R6_CLIPPOS))
        *text += "mov oPos,r6\n";
    else if (!gen->IsEmitted(CDXVertexShader::EMIT_R4_WORLDPOS))
        *text += "mov oPos,v0\n";
    else
        *text += "mul r0,c[1],r4.x\nmad r0,c[1+1],r4.y,r0\nmad r0,c[1+2],r4.z,r0\nmad oPos,c[1+3],r4.w,r0\n";
    return TRUE;
}

//---------------------------------------------------------------------------
// Fog

void CDXVSModuleFog::RequestRegisters(CDXVertexShader* gen)
{
    gen->m_clipPositionRequest |= 0x2;
}

BOOL CDXVSModuleFog::EmitCode(CDXVertexShader* gen, std::string* text)
{
    const DWORD mode = (gen->m_flags >> 2) & 3;
    if (mode == 0)
        return TRUE;
    if (!gen->IsEmitted(CDXVertexShader::EMIT_R6_CLIPPOS))
        return FALSE;
    switch (mode)
    {
    case D3DFOG_EXP:
        *text += "mul r0.x,r6.w,c26.x\nexpp r0,r0.x\nmin oFog,r0.z,c0.w\n";
        break;
    case D3DFOG_EXP2:
        *text += "mul r0.x,r6.w,r6.w\nmul r0.x,r0.x,c26.x\nexpp r0,r0.x\nmin oFog,r0.z,c0.w\n";
        break;
    default:
        *text += "mad r0.x,r6.w,c26.x,c26.y\nmax oFog,r0.x,c0.x\n";
        break;
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Lights

void CDXVSModuleLight::RequestRegisters(CDXVertexShader* gen)
{
    gen->m_eyeVectorRequest |= 0x8;
}

BOOL CDXVSModuleLight::EmitCode(CDXVertexShader* gen, std::string* text)
{
    if (!(gen->m_flags & kFlagLighting))
        return TRUE;
    *text += "mov r9,c0.xxxw\n";
    gen->MarkEmitted(CDXVertexShader::EMIT_R9_DIFFUSE);
    const BOOL specular = (gen->m_flags & kFlagSpecular) != 0;
    if (specular)
    {
        *text += "mov r10,c0.xxxw\n";
        gen->MarkEmitted(CDXVertexShader::EMIT_R10_SPECULAR);
    }
    for (UINT i = 0; i < 8; ++i)
    {
        const DWORD type = (gen->m_lights >> (3 * i)) & 7;
        if (!(gen->m_lights & (1u << (24 + i))) || type == 0)
            continue;
        *text += kLightAddress[i];
        switch (type)
        {
        case D3DLIGHT_POINT:
            *text += kPointLight;
            if (specular)
                *text += kPointSpecular;
            break;
        case D3DLIGHT_SPOT:
            *text += kSpotLight;
            if (specular)
                *text += kPointSpecular;
            break;
        case D3DLIGHT_DIRECTIONAL:
            *text += kDirectionalLight;
            if (specular)
                *text += kDirectionalSpecular;
            break;
        case 4:
            *text += kHemisphereLight;
            break;
        default:
            return FALSE;
        }
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Texture coordinates

void CDXVSModuleTexture::RequestRegisters(CDXVertexShader* gen)
{
    gen->m_viewNormalRequest |= 0x10;
    gen->m_viewPositionRequest |= 0x20;
    gen->m_eyeVectorRequest |= 0x40;
}

BOOL CDXVSModuleTexture::DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls)
{
    for (UINT s = 0; s < gen->m_stageCount; ++s)
    {
        if (!gen->IsStageActive(s))
            continue;
        const DWORD source = gen->GetStageSource(s);
        if (source & (0x10000 | 0x20000))
            continue;
        const UINT set = source & 0xF;
        Declare(decls, 7 + set, USAGE_TEXCOORD, (BYTE)set);
    }
    return TRUE;
}

BOOL CDXVSModuleTexture::EmitCode(CDXVertexShader* gen, std::string* text)
{
    static const char* const kInputs[8] = {"v7", "v8", "v9", "v10", "v11", "v12", "v13", "v14"};
    static const char* const kOutputs[8] = {"oT0.xy", "oT1.xy", "oT2.xy", "oT3.xy",
                                            "oT4.xy", "oT5.xy", "oT6.xy", "oT7.xy"};
    static const char* const kComponents[4] = {".x", ".y", ".z", ".w"};
    for (UINT s = 0; s < gen->m_stageCount; ++s)
    {
        if (!gen->IsStageActive(s))
            continue;
        const DWORD source = gen->GetStageSource(s);
        const char* input;
        switch (source & 0x30000)
        {
        case 0x30000:
            if (!gen->IsEmitted(CDXVertexShader::EMIT_R11_EYEVECTOR))
                return FALSE;
            *text += "dp3 r0,r11,r7\nmul r0,r0,c0.z\nmad r0,-r0,r7,r11\n";
            // The reflection is wanted in camera space, as the fixed-function pipeline gives it.
            *text += "mul r1,c[5],r0.x\nmad r1,c[5+1],r0.y,r1\nmad r0,c[5+2],r0.z,r1\n";
            input = "r0";
            break;
        case 0x10000:
            if (!gen->IsEmitted(CDXVertexShader::EMIT_R8_VIEWNORMAL))
                return FALSE;
            input = "r8";
            break;
        case 0x20000:
            if (!gen->IsEmitted(CDXVertexShader::EMIT_R5_VIEWPOS))
                return FALSE;
            input = "r5";
            break;
        default:
            input = kInputs[source & 0x7];
            break;
        }
        const std::string destination = kOutputs[s];
        const UINT count = gen->GetStageTransformCount(s);
        const BOOL projected = gen->IsStageProjected(s);
        if (count == 0 && !projected)
        {
            *text += "mov " + destination + "," + input + "\n";
            continue;
        }
        // Generated directions enter the texture transform with w = 1, as the
        // fixed-function pipeline gives them, so that its translation applies.
        if (source & 0x10000)
            *text += std::string("mov ") + input + ".w,c0.w\n";
        *text += kTexMatrixAddress[s];
        for (UINT j = 0; j < count && j < 4; ++j)
        {
            const char digit[2] = {(char)('0' + j), 0};
            *text += std::string("dp4 r1") + kComponents[j] + ",c[a0.x+" + digit + "]," + input + "\n";
        }
        if (projected && count > 0)
        {
            *text += std::string("rcp r2.x,r1") + kComponents[std::min<UINT>(count, 4) - 1] + "\n";
            *text += "mul " + destination + ",r1,r2.x\n";
        }
        else if (count == 1)
        {
            // One row: the stage gets that row's dot product.
            *text += "mov " + destination + ",r1.x\n";
        }
        else if (count >= 2)
        {
            *text += "mov " + destination + ",r1\n";
        }
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Colours

BOOL CDXVSModuleColor::DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls)
{
    const DWORD flags = gen->m_flags;
    if (flags & kFlagLighting)
    {
        const DWORD sources[4] = {(flags >> 6) & 3, (flags >> 8) & 3, (flags >> 10) & 3, (flags >> 12) & 3};
        BOOL one = FALSE, two = FALSE;
        for (UINT i = 0; i < 4; ++i)
        {
            one = one || sources[i] == D3DMCS_COLOR1;
            two = two || sources[i] == D3DMCS_COLOR2;
        }
        if (HasDiffuse(gen) && one)
            Declare(decls, 5, USAGE_COLOR, 0);
        if (HasSpecularColor(gen) && two)
            Declare(decls, 6, USAGE_COLOR, 1);
    }
    else
    {
        if (HasDiffuse(gen))
            Declare(decls, 5, USAGE_COLOR, 0);
        if ((flags & kFlagSpecular) && HasSpecularColor(gen))
            Declare(decls, 6, USAGE_COLOR, 1);
    }
    return TRUE;
}

// Appends the instruction that takes one lighting term from its material
// source: the material constant, or the diffuse or specular vertex colour when
// the vertex has one.
static void AppendMaterialSource(std::string* text, DWORD source, const char* material, const char* color1,
                                 const char* color2, BOOL diffuseColor, BOOL specularColor)
{
    if (source == D3DMCS_MATERIAL)
        *text += material;
    else if (source == D3DMCS_COLOR1 && diffuseColor)
        *text += color1;
    else if (source == D3DMCS_COLOR2 && specularColor)
        *text += color2;
}

BOOL CDXVSModuleColor::EmitCode(CDXVertexShader* gen, std::string* text)
{
    const DWORD flags = gen->m_flags;
    const BOOL specular = (flags & kFlagSpecular) != 0;
    if (!(flags & kFlagLighting))
    {
        if (HasDiffuse(gen))
            *text += "mov oD0,v5\n";
        if (specular && HasSpecularColor(gen))
            *text += "mov oD1,v6\n";
        return TRUE;
    }
    if (!gen->IsEmitted(CDXVertexShader::EMIT_R9_DIFFUSE))
        return FALSE;
    const BOOL diffuseColor = HasDiffuse(gen), specularColor = HasSpecularColor(gen);
    *text += "mov r0,c0.xxxx\n";
    AppendMaterialSource(text, (flags >> 6) & 3, "mad r0,r9,c28,r0\n", "mad r0,r9,v5,r0\n",
                         "mad r0,r9,v6,r0\n", diffuseColor, specularColor);
    AppendMaterialSource(text, (flags >> 8) & 3, "mov r1,c27\nmad r0,r1,c29,r0\n", "mad r0,c27,v5,r0\n",
                         "mad r0,c27,v6,r0\n", diffuseColor, specularColor);
    AppendMaterialSource(text, (flags >> 12) & 3, "add r0,c31,r0\n", "add r0,v5,r0\n",
                         "add r0,v6,r0\n", diffuseColor, specularColor);
    *text += "mov oD0,r0\n";
    if (specular)
    {
        AppendMaterialSource(text, (flags >> 10) & 3, "mul r0,r10,c30\n", "mul r0,r10,v5\n",
                             "mul r0,r10,v6\n", diffuseColor, specularColor);
        *text += "mov oD1,r0\n";
    }
    return TRUE;
}
