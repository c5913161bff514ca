// Texture files: the "XFTX" image file (images, mip levels, animation frames,
// palettes) and the "MFTF" container that stores one texture in several pixel
// formats. CTextureFile is the interface the texture factories read through;
// CXFTX2File reads it from a file image in memory. Every offset and count in a
// file is checked against the image before anything is read (Validate); the
// accessors answer NULL or 0 for anything outside it.
#pragma once

#include <d3d9.h>

#include "engine/File.h"

// Pixel-format descriptor: bits 0-7 kind, then four 6-bit channel widths from
// the lowest channel up.
const DWORD kDescPaletteAlpha = 1;
const DWORD kDescPaletteNoAlpha = 2;
const DWORD kDescColorAlpha = 3;
const DWORD kDescColor = 4;
const DWORD kDescIndex = 5;
const DWORD kDescAlpha = 6;
const DWORD kDescLuminance = 7;
const DWORD kDescLuminanceAlpha = 9;
const DWORD kDescDXT1 = 128;  // up to 132 for DXT5

inline DWORD MakeFormatDescriptor(DWORD kind, DWORD c1, DWORD c2 = 0, DWORD c3 = 0, DWORD c4 = 0)
{
    return kind | (c1 << 8) | (c2 << 14) | (c3 << 20) | (c4 << 26);
}

// A format code whose low three bytes are "DXT" (block-compressed, 4 x 4 blocks).
inline BOOL IsBlockFormat(DWORD format)
{
    return (format & 0x00FFFFFF) == MAKEFOURCC('D', 'X', 'T', 0);
}

class CTextureFile
{
public:
    virtual ~CTextureFile() {}

    virtual void GetFormatTag(DWORD* out) const;
    virtual UINT GetImageCount() const = 0;
    // The bytes behind an image record's offset table (base: an empty word).
    virtual const BYTE* GetTrailer(UINT image) const;
    virtual UINT GetLevelCount(UINT image) const = 0;
    virtual UINT GetFrameCount(UINT image) const = 0;
    virtual void GetDescriptor(DWORD* out, UINT image) const = 0;
    virtual void GetPaletteDescriptor(DWORD* out, UINT image) const;
    virtual UINT GetWidth(UINT image, UINT level) const = 0;
    virtual UINT GetHeight(UINT image, UINT level) const = 0;
    virtual const BYTE* GetLevelData(UINT image, UINT level, UINT frame) const = 0;
    virtual const BYTE* GetPaletteData(UINT image, UINT palette) const = 0;
    // Palette n as A8R8G8B8 words; FALSE when capacity is below the palette size.
    virtual BOOL GetPalette(DWORD* out, UINT image, UINT palette, UINT capacity) const;
    virtual UINT GetPaletteSize(UINT image) const;
    virtual UINT GetLevelSize(UINT image, UINT level) const;
    virtual UINT GetRowSize(UINT image, UINT level) const;
    virtual UINT GetPaletteBytes(UINT image) const;
    virtual BOOL IsFirstSetNumber(UINT image) const;
    virtual D3DFORMAT GetD3DFormat(UINT image) const;
    virtual int GetPackedNumber(UINT image) const;
    virtual int GetPaletteFormatCode(UINT image) const;
    // The image's name for sharing by name; the "XFTX" records carry none.
    virtual const char* GetImageName(UINT image) const;

    // The 256 colours of a frame's palette as PALETTEENTRY (missing entries
    // transparent black); FALSE when the file cannot give them.
    BOOL GetPaletteEntries(PALETTEENTRY* out, UINT image, UINT palette) const;
};

class CXFTX2File : public CTextureFile
{
public:
    // The caller has tested the header (IsLoadableTexture); Validate checks the rest.
    explicit CXFTX2File(const CRefBuffer& image);
    ~CXFTX2File() override;

    // "XFTX", version not above "0200" (as the creator takes it), numbering 0.
    static BOOL IsLoadableTexture(const BYTE* data, UINT size);
    // Every record, table entry, level, frame and palette lies inside the image.
    BOOL Validate() const;

    UINT GetImageCount() const override;
    const BYTE* GetTrailer(UINT image) const override;
    UINT GetLevelCount(UINT image) const override;
    UINT GetFrameCount(UINT image) const override;
    void GetDescriptor(DWORD* out, UINT image) const override;
    void GetPaletteDescriptor(DWORD* out, UINT image) const override;
    UINT GetWidth(UINT image, UINT level) const override;
    UINT GetHeight(UINT image, UINT level) const override;
    const BYTE* GetLevelData(UINT image, UINT level, UINT frame) const override;
    const BYTE* GetPaletteData(UINT image, UINT palette) const override;
    BOOL GetPalette(DWORD* out, UINT image, UINT palette, UINT capacity) const override;
    UINT GetPaletteSize(UINT image) const override;
    BOOL IsFirstSetNumber(UINT image) const override;
    D3DFORMAT GetD3DFormat(UINT image) const override;
    int GetPackedNumber(UINT image) const override;

private:
    CXFTX2File(const CXFTX2File&) = delete;
    CXFTX2File& operator=(const CXFTX2File&) = delete;

    DWORD Numbering() const;
    // The record of an image, NULL when its 12 fixed bytes are not all inside.
    const BYTE* Record(UINT image) const;
    DWORD RecordOffset(UINT image) const;
    DWORD FormatField(UINT image) const;
    UINT PlaneCount(UINT image) const;
    UINT TableEntryCount(UINT image) const;
    // The table entry's target inside the image, NULL otherwise.
    const BYTE* TableTarget(UINT image, UINT entry, UINT bytes) const;

    CRefBuffer m_image;
};

// The "MFTF" container header as read from the file.
struct SMFTFEntry
{
    DWORD format;  // Direct3D format number or FourCC
    DWORD offset;
    DWORD size;
    DWORD unused;
};

struct SMFTFHeader
{
    DWORD flags;  // the word at 0x0C; anything but 0 makes the container unusable
    DWORD count;
    SMFTFEntry entries[1];  // count entries
};

// NULL for a file that is not a container (the file is put back at its start).
// A container whose entry count or entries do not fit the file is refused as
// well, with *broken set. Free the header with FreeTextureContainer.
SMFTFHeader* ReadTextureContainer(IFile* file, BOOL* broken = NULL);
void FreeTextureContainer(SMFTFHeader* header);

BOOL IsPowerOfTwo(UINT n);
UINT NextPowerOfTwo(UINT n);

// The container's own format codes (numbering 1) as Direct3D formats.
D3DFORMAT TextureFormatFromCode(int code);
