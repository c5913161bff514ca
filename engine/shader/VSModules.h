// The seven modules of the vertex-shader generator, registered and run in
// this order: position, normal, output position, fog, light, texture, colour.
#pragma once

#include "engine/shader/VertexShader.h"

class CDXVSModuleVertex : public CDXVSModule
{
public:
    void GetFVFMask(DWORD* out) const override { *out = 0x400E; }
    void GetFlagsMask(DWORD* out) const override { *out = 0x3; }
    BOOL EmitCode(CDXVertexShader* gen, std::string* text) override;
    BOOL DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls) override;
};

class CDXVSModuleNormal : public CDXVSModule
{
public:
    void GetFVFMask(DWORD* out) const override { *out = 0x401E; }
    void GetFlagsMask(DWORD* out) const override { *out = 0x10; }
    BOOL EmitCode(CDXVertexShader* gen, std::string* text) override;
    BOOL DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls) override;
};

class CDXVSModuleOutputVertex : public CDXVSModule
{
public:
    BOOL EmitCode(CDXVertexShader* gen, std::string* text) override;
    BOOL DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls) override;
};

class CDXVSModuleFog : public CDXVSModule
{
public:
    void GetFlagsMask(DWORD* out) const override { *out = 0xC; }
    void RequestRegisters(CDXVertexShader* gen) override;
    BOOL EmitCode(CDXVertexShader* gen, std::string* text) override;
};

class CDXVSModuleLight : public CDXVSModule
{
public:
    void GetFlagsMask(DWORD* out) const override { *out = 0x4020; }
    void GetLightMask(DWORD* out) const override { *out = 0xFFFFFFFF; }
    void RequestRegisters(CDXVertexShader* gen) override;
    BOOL EmitCode(CDXVertexShader* gen, std::string* text) override;
};

class CDXVSModuleTexture : public CDXVSModule
{
public:
    void GetFVFMask(DWORD* out) const override { *out = 0xFFFF0F00; }
    void GetTexCoordMask(DWORD* low, DWORD* high) const override
    {
        *low = 0xFFFFFFFF;
        *high = 0xFFFFFFFF;
    }
    void RequestRegisters(CDXVertexShader* gen) override;
    BOOL EmitCode(CDXVertexShader* gen, std::string* text) override;
    BOOL DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls) override;
};

class CDXVSModuleColor : public CDXVSModule
{
public:
    void GetFVFMask(DWORD* out) const override { *out = 0xC0; }
    void GetFlagsMask(DWORD* out) const override { *out = 0x3FE0; }
    BOOL EmitCode(CDXVertexShader* gen, std::string* text) override;
    BOOL DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls) override;
};
