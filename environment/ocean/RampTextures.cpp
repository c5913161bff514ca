#include "environment/ocean/RampTextures.h"

#include <cmath>

#include "engine/device/DX3DDevice.h"
#include "engine/texture/Texture.h"

namespace
{
struct SRampFormat
{
    D3DFORMAT format;
    int textureCode;  // the texture factory's number of the format
    UINT bits;        // of the ramp channel
    UINT bytesPerTexel;
};

const SRampFormat kRampFormats[] = {
    {D3DFMT_A8, 25, 8, 1},
    {D3DFMT_L8, 0, 8, 1},
    {D3DFMT_A8R8G8B8, 6, 8, 4},
    {D3DFMT_A4R4G4B4, 4, 4, 2},
};

const SRampFormat* FindRampFormat(CDX3DDevice* device)
{
    for (const SRampFormat& f : kRampFormats)
    {
        if (device->CheckTextureFormat(f.format, 0))
            return &f;
    }
    return NULL;
}

C3DResource* CreateRamp(CDXTextureCreator* creator, UINT width, UINT height, const float* exponent)
{
    CDX3DDevice* device = creator ? creator->GetDevice() : NULL;
    if (device == NULL || width == 0 || height == 0)
        return NULL;
    const SRampFormat* format = FindRampFormat(device);
    if (format == NULL)
        return NULL;
    CDXTexture* texture = creator->CreateBlankTexture(width, height, format->textureCode);
    if (texture == NULL)
        return NULL;
    D3DLOCKED_RECT locked;
    if (!texture->LockLevel(&locked, 0, 0, 0))
    {
        C3DResource::Release(texture);
        return NULL;
    }
    const float maximum = (float)((1u << format->bits) - 1);
    const UINT shift = 8 - format->bits;
    for (UINT y = 0; y < height; ++y)
    {
        BYTE* row = static_cast<BYTE*>(locked.pBits) + (size_t)y * locked.Pitch;
        memset(row, 0xFF, (size_t)width * format->bytesPerTexel);
        for (UINT c = 0; c < width; ++c)
        {
            const float t = c == 0 ? 0.0f : (float)c / (float)(width - 1);
            float value;
            if (exponent == NULL)
                value = maximum * t;
            else
                value = t == 0.0f ? 0.0f : maximum * expf(*exponent * t);
            // The ramp goes to the texel's highest byte: the alpha byte, or
            // for A4R4G4B4 the byte of alpha and red, whose red bits become 0.
            BYTE* texel = row + (size_t)c * format->bytesPerTexel;
            texel[format->bytesPerTexel - 1] = (BYTE)((UINT)value << shift);
        }
    }
    texture->UnlockLevel(0, 0, 0);
    return texture;
}
}  // namespace

BOOL ChooseRampFormat(CDX3DDevice* device, D3DFORMAT* format, UINT* bits)
{
    const SRampFormat* f = FindRampFormat(device);
    if (f == NULL)
        return FALSE;
    *format = f->format;
    *bits = f->bits;
    return TRUE;
}

C3DResource* CreateLinearRamp(CDXTextureCreator* creator, UINT width, UINT height)
{
    return CreateRamp(creator, width, height, NULL);
}

C3DResource* CreateExponentialRamp(CDXTextureCreator* creator, UINT width, UINT height, const float* exponent)
{
    return CreateRamp(creator, width, height, exponent);
}
