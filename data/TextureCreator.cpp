#include "data/TextureCreator.h"

namespace
{
const BYTE kBayer4[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

const DWORD kFullSizeVideoMemoryMB = 33;
const DWORD kContainerHeaderBytes = 20;  // tag, version, size, 0, count
const DWORD kImageHeaderFixedBytes = 12;

CRITICAL_SECTION g_supportLock;
BOOL g_bLockReady = FALSE;
STextureFormatSupport g_support;

void Publish(ITextureFormatCheck* device, int texSize3d, DWORD videoMemoryMB)
{
    STextureFormatSupport s;
    ZeroMemory(&s, sizeof(s));
    s.p8 = device->AcceptsTexture(D3DFMT_P8);
    s.a8r8g8b8 = device->AcceptsTexture(D3DFMT_A8R8G8B8);
    s.a4r4g4b4 = device->AcceptsTexture(D3DFMT_A4R4G4B4);
    s.a1r5g5b5 = device->AcceptsTexture(D3DFMT_A1R5G5B5);
    s.dxt3 = device->AcceptsTexture(kFormatDXT3);
    s.texSize3d = texSize3d;
    s.videoMemoryMB = videoMemoryMB;
    s.ready = TRUE;
    EnterCriticalSection(&g_supportLock);
    g_support = s;
    LeaveCriticalSection(&g_supportLock);
}

BOOL Accepts(const STextureFormatSupport& s, D3DFORMAT f)
{
    switch (f)
    {
    case D3DFMT_A8R8G8B8: return s.a8r8g8b8;
    case D3DFMT_A4R4G4B4: return s.a4r4g4b4;
    case D3DFMT_A1R5G5B5: return s.a1r5g5b5;
    default: return FALSE;
    }
}

BOOL IsDXTFormat(D3DFORMAT f)
{
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}

void PutU16(std::vector<BYTE>& b, size_t at, WORD v)
{
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}

void PutU32(std::vector<BYTE>& b, size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

int LevelExtent(int size, int level)
{
    const int v = level >= 31 ? 0 : size >> level;
    return v < 1 ? 1 : v;
}

int FrameCount(const SXFT2SourceImage& image)
{
    return (image.format == D3DFMT_P8 && image.frames > 0) ? image.frames : 1;
}

// The source pixel as blue, green, red, alpha.
void SourcePixel(const SXFT2SourceImage& image, const BYTE* palette, const BYTE* data, size_t i, BYTE bgra[4])
{
    if (image.format == D3DFMT_A8R8G8B8)
    {
        memcpy(bgra, data + i * 4, 4);
        return;
    }
    const int index = data[i];
    if (index >= image.paletteCount || palette == NULL)
    {
        bgra[0] = bgra[1] = bgra[2] = bgra[3] = 0;
        return;
    }
    const BYTE* rgba = palette + index * 4;
    bgra[0] = rgba[2];
    bgra[1] = rgba[1];
    bgra[2] = rgba[0];
    bgra[3] = rgba[3];
}

BYTE AddClamped(int value, int add)
{
    const int v = value + add;
    return static_cast<BYTE>(v > 255 ? 255 : v);
}

void ConvertLevel(const SXFT2SourceImage& image, int frame, const BYTE* src, int w, int h, D3DFORMAT target,
                  BYTE* dst)
{
    const BYTE* palette = image.framePalettes.empty() ? image.palette : image.framePalettes[frame];
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            BYTE p[4];
            SourcePixel(image, palette, src, i, p);
            const int m = kBayer4[(h - y) & 3][x & 3];
            if (target == D3DFMT_A8R8G8B8)
            {
                memcpy(dst + i * 4, p, 4);
            }
            else if (target == D3DFMT_A4R4G4B4)
            {
                const WORD v = static_cast<WORD>((AddClamped(p[3], m) >> 4) << 12 | (AddClamped(p[2], m) >> 4) << 8 |
                                                 (AddClamped(p[1], m) >> 4) << 4 | (AddClamped(p[0], m) >> 4));
                dst[i * 2] = static_cast<BYTE>(v);
                dst[i * 2 + 1] = static_cast<BYTE>(v >> 8);
            }
            else
            {
                const int c = m / 2;
                const WORD v = static_cast<WORD>((AddClamped(p[3], 8 * m) >> 7) << 15 |
                                                 (AddClamped(p[2], c) >> 3) << 10 |
                                                 (AddClamped(p[1], c) >> 3) << 5 | (AddClamped(p[0], c) >> 3));
                dst[i * 2] = static_cast<BYTE>(v);
                dst[i * 2 + 1] = static_cast<BYTE>(v >> 8);
            }
        }
    }
}
}

int GetTextureBytesPerPixel(D3DFORMAT format)
{
    switch (format)
    {
    case D3DFMT_A8R8G8B8: return 4;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A1R5G5B5: return 2;
    case D3DFMT_P8: return 1;
    default: return 0;
    }
}

void InitTextureFormatSupport(ITextureFormatCheck* device, int texSize3d, DWORD videoMemoryMB)
{
    if (!g_bLockReady)
    {
        InitializeCriticalSection(&g_supportLock);
        g_bLockReady = TRUE;
    }
    Publish(device, texSize3d, videoMemoryMB);
}

void UpdateTextureFormatSupport(ITextureFormatCheck* device, int texSize3d, DWORD videoMemoryMB)
{
    if (g_bLockReady)
        Publish(device, texSize3d, videoMemoryMB);
}

void ReleaseTextureFormatSupport()
{
    if (!g_bLockReady)
        return;
    g_support.ready = FALSE;
    DeleteCriticalSection(&g_supportLock);
    g_bLockReady = FALSE;
}

STextureFormatSupport GetTextureFormatSupport()
{
    STextureFormatSupport s;
    ZeroMemory(&s, sizeof(s));
    if (!g_bLockReady)
        return s;
    EnterCriticalSection(&g_supportLock);
    s = g_support;
    LeaveCriticalSection(&g_supportLock);
    return s;
}

D3DFORMAT ChooseConversionFormat(const STextureFormatSupport& s)
{
    static const D3DFORMAT kFullSize[3] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    static const D3DFORMAT kReduced[3] = {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5};
    const BOOL fullSize = s.texSize3d == 0 || (s.texSize3d == 1 && s.videoMemoryMB >= kFullSizeVideoMemoryMB);
    const D3DFORMAT* order = fullSize ? kFullSize : kReduced;
    for (int i = 0; i < 3; ++i)
        if (Accepts(s, order[i]))
            return order[i];
    return D3DFMT_A8R8G8B8;
}

D3DFORMAT ChooseConversionFormat()
{
    return ChooseConversionFormat(GetTextureFormatSupport());
}

BOOL ConvertTextureImages(const std::vector<SXFT2SourceImage>& images, D3DFORMAT target, std::vector<BYTE>* out)
{
    const int bpp = GetTextureBytesPerPixel(target);
    if (bpp < 2 || images.empty())
        return FALSE;
    for (const SXFT2SourceImage& image : images)
    {
        if (image.format != D3DFMT_P8 && image.format != D3DFMT_A8R8G8B8)
            return FALSE;
        if (image.levels < 1 || image.levels > 255 || image.frames < 0 || image.frames > 255 ||
            image.width == 0 || image.height == 0 || image.paletteCount > 256)
            return FALSE;
        if (image.levelData.size() != static_cast<size_t>(FrameCount(image) * image.levels))
            return FALSE;
        if (!image.framePalettes.empty() &&
            image.framePalettes.size() != static_cast<size_t>(FrameCount(image)))
            return FALSE;
    }
    if (images.size() > kMaxConvertedTextureBytes / 4)
        return FALSE;

    // Headers first, then every level of every frame of every image. The sizes
    // are summed in 64 bits and bounded before anything is allocated.
    const DWORD n = static_cast<DWORD>(images.size());
    std::vector<DWORD> headerAt(n);
    unsigned long long at = kContainerHeaderBytes + 4ull * n;
    for (DWORD k = 0; k < n; ++k)
    {
        if (at > kMaxConvertedTextureBytes)
            return FALSE;
        headerAt[k] = static_cast<DWORD>(at);
        at += kImageHeaderFixedBytes + 4ull * FrameCount(images[k]) * images[k].levels;
    }
    std::vector<DWORD> dataAt;
    for (const SXFT2SourceImage& image : images)
        for (int f = 0; f < FrameCount(image); ++f)
            for (int l = 0; l < image.levels; ++l)
            {
                if (at > kMaxConvertedTextureBytes)
                    return FALSE;
                dataAt.push_back(static_cast<DWORD>(at));
                at += static_cast<unsigned long long>(LevelExtent(image.width, l)) * LevelExtent(image.height, l) *
                          bpp + 1;
            }
    if (at > kMaxConvertedTextureBytes)
        return FALSE;

    std::vector<BYTE>& b = *out;
    b.assign(static_cast<size_t>(at), 0);
    memcpy(&b[0], "XFTX", 4);
    memcpy(&b[4], "0200", 4);
    PutU32(b, 8, static_cast<DWORD>(at));
    PutU32(b, 12, 0);
    PutU32(b, 16, n);
    size_t level = 0;
    for (DWORD k = 0; k < n; ++k)
    {
        const SXFT2SourceImage& image = images[k];
        const DWORD h = headerAt[k];
        PutU32(b, kContainerHeaderBytes + 4 * k, h);
        PutU16(b, h, image.width);
        PutU16(b, h + 2, image.height);
        PutU32(b, h + 4, static_cast<DWORD>(target));
        b[h + 8] = 0;
        b[h + 9] = static_cast<BYTE>(image.levels);
        b[h + 10] = 1;
        b[h + 11] = static_cast<BYTE>(image.format == D3DFMT_P8 ? image.frames : 0);
        int slot = 0;
        for (int f = 0; f < FrameCount(image); ++f)
            for (int l = 0; l < image.levels; ++l, ++slot, ++level)
            {
                PutU32(b, h + kImageHeaderFixedBytes + 4 * slot, dataAt[level] - h);
                ConvertLevel(image, f, image.levelData[slot], LevelExtent(image.width, l),
                             LevelExtent(image.height, l), target, &b[dataAt[level]]);
            }
    }
    return TRUE;
}

int ChooseTextureImage(const D3DFORMAT* formats, int count, BOOL dxtOff, ITextureFormatCheck* device)
{
    if (device == NULL)
        return -1;
    if (!dxtOff)
        for (int i = 0; i < count; ++i)
            if (IsDXTFormat(formats[i]) && device->AcceptsTexture(formats[i]))
                return i;
    for (int i = 0; i < count; ++i)
        if (formats[i] == D3DFMT_P8)
            return i;
    for (int i = 0; i < count; ++i)
        if (formats[i] == D3DFMT_A8R8G8B8)
            return i;
    return -1;
}
