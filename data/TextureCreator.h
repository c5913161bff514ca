// Game textures: which encoding of an XFT2 container to use, and conversion of
// P8 and A8R8G8B8 images into the 16- or 32-bit format that suits the device
// and the texture-size setting. Conversion runs on the file-read worker, so
// the device's format support is published as a snapshot under a lock.
#pragma once

#include <d3d9.h>
#include <vector>

const D3DFORMAT kFormatDXT3 = static_cast<D3DFORMAT>(MAKEFOURCC('D', 'X', 'T', '3'));

// Asked of the device on the main thread.
class ITextureFormatCheck
{
public:
    virtual ~ITextureFormatCheck() {}
    virtual BOOL AcceptsTexture(D3DFORMAT format) = 0;
};

struct STextureFormatSupport
{
    BOOL p8;
    BOOL a8r8g8b8;
    BOOL a4r4g4b4;
    BOOL a1r5g5b5;
    BOOL dxt3;
    int texSize3d;        // the "3dtexsize" setting
    DWORD videoMemoryMB;
    BOOL ready;
};

// At the engine start: creates the lock, queries the five formats and
// publishes them with the setting and the video memory.
void InitTextureFormatSupport(ITextureFormatCheck* device, int texSize3d, DWORD videoMemoryMB);
// The same query again (the frame step calls it while the snapshot is not ready).
void UpdateTextureFormatSupport(ITextureFormatCheck* device, int texSize3d, DWORD videoMemoryMB);
void ReleaseTextureFormatSupport();
STextureFormatSupport GetTextureFormatSupport();

// Target of a conversion: the first accepted of A8R8G8B8, A4R4G4B4, A1R5G5B5
// for full-size textures (setting 0, or 1 with 33 MB or more), else of
// A4R4G4B4, A8R8G8B8, A1R5G5B5; A8R8G8B8 when none is accepted.
D3DFORMAT ChooseConversionFormat();
D3DFORMAT ChooseConversionFormat(const STextureFormatSupport& support);

// One image of a parsed container, as the conversion reads it.
struct SXFT2SourceImage
{
    WORD width;
    WORD height;
    D3DFORMAT format;     // D3DFMT_P8 or D3DFMT_A8R8G8B8
    int levels;
    int frames;           // 0 for a single image
    const BYTE* palette;  // P8: entries of red, green, blue, alpha
    int paletteCount;     // at most 256; missing entries are transparent black
    // P8 with frames: one palette per frame (same layout); empty: palette for all.
    std::vector<const BYTE*> framePalettes;
    // Per frame, per level (frames of 0 count as one; only P8 images have frames).
    std::vector<const BYTE*> levelData;
};

// Builds a new container of the images in the target format. FALSE for a
// source format or target it cannot convert, inconsistent images, or a
// container that would exceed kMaxConvertedTextureBytes.
const unsigned long long kMaxConvertedTextureBytes = 256ull * 1024 * 1024;

BOOL ConvertTextureImages(const std::vector<SXFT2SourceImage>& images, D3DFORMAT target,
                          std::vector<BYTE>* out);

// The image to use of a container: the first DXT image the device accepts
// (unless DXT is switched off), else the first P8, else the first A8R8G8B8;
// -1 when none or without a device.
int ChooseTextureImage(const D3DFORMAT* formats, int count, BOOL dxtOff, ITextureFormatCheck* device);

int GetTextureBytesPerPixel(D3DFORMAT format);
