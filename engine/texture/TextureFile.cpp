#include "engine/texture/TextureFile.h"
#include "engine/ByteOrder.h"

#include <stdlib.h>
#include <string.h>

namespace
{
const UINT kHeaderBytes = 0x14;  // tag, version, unused, numbering, image count
const UINT kRecordBytes = 0x0C;  // fixed part of an image record
const UINT kContainerHeaderBytes = 0x14;
const UINT kContainerEntryBytes = 16;
const DWORD kFormatP8 = 41;
const DWORD kPackedP8 = 11;
// Palette code of record byte 0x08: 256, 128, 64 or 32 entries.
const UINT kPaletteSizes[4] = {256, 128, 64, 32};

UINT Extent(UINT size, UINT level)
{
    const UINT v = level >= 16 ? 0 : size >> level;
    return v < 1 ? 1 : v;
}

DWORD DescKind(DWORD d) { return d & 0xFF; }
DWORD DescChannel(DWORD d, int c) { return (d >> (8 + 6 * c)) & 0x3F; }
DWORD DescBits(DWORD d) { return DescChannel(d, 0) + DescChannel(d, 1) + DescChannel(d, 2) + DescChannel(d, 3); }
BOOL DescIsBlock(DWORD d) { return DescKind(d) >= kDescDXT1 && DescKind(d) <= kDescDXT1 + 4; }

struct SFormatRow
{
    DWORD format;
    DWORD descriptor;
};

const DWORD kDXT1 = MAKEFOURCC('D', 'X', 'T', '1');
const DWORD kDXT2 = MAKEFOURCC('D', 'X', 'T', '2');
const DWORD kDXT3 = MAKEFOURCC('D', 'X', 'T', '3');
const DWORD kDXT4 = MAKEFOURCC('D', 'X', 'T', '4');
const DWORD kDXT5 = MAKEFOURCC('D', 'X', 'T', '5');

// Numbering 0: Direct3D format numbers.
const SFormatRow kDirectFormats[] = {
    {20, MakeFormatDescriptor(kDescColor, 8, 8, 8, 0)},
    {21, MakeFormatDescriptor(kDescColorAlpha, 8, 8, 8, 8)},
    {22, MakeFormatDescriptor(kDescColor, 8, 8, 8, 8)},
    {23, MakeFormatDescriptor(kDescColor, 5, 6, 5, 0)},
    {24, MakeFormatDescriptor(kDescColor, 5, 5, 5, 1)},
    {25, MakeFormatDescriptor(kDescColorAlpha, 5, 5, 5, 1)},
    {26, MakeFormatDescriptor(kDescColorAlpha, 4, 4, 4, 4)},
    {27, MakeFormatDescriptor(kDescColor, 2, 3, 3, 0)},
    {28, MakeFormatDescriptor(kDescAlpha, 8)},
    {29, MakeFormatDescriptor(kDescColorAlpha, 2, 3, 3, 8)},
    {30, MakeFormatDescriptor(kDescColor, 4, 4, 4, 4)},
    {31, MakeFormatDescriptor(kDescColorAlpha, 10, 10, 10, 2)},
    {41, MakeFormatDescriptor(kDescIndex, 8)},
    {50, MakeFormatDescriptor(kDescLuminance, 8)},
    {51, MakeFormatDescriptor(kDescLuminanceAlpha, 8, 8)},
    {52, MakeFormatDescriptor(kDescLuminanceAlpha, 4, 4)},
    {kDXT1, MakeFormatDescriptor(kDescDXT1, 4)},
    {kDXT2, MakeFormatDescriptor(kDescDXT1 + 1, 8)},
    {kDXT3, MakeFormatDescriptor(kDescDXT1 + 2, 8)},
    {kDXT4, MakeFormatDescriptor(kDescDXT1 + 3, 8)},
    {kDXT5, MakeFormatDescriptor(kDescDXT1 + 4, 8)},
};

// Numbering 1: packed numbers (two per format), their Direct3D format (0 for
// none) and descriptor (0 for none).
struct SPackedRow
{
    int first;
    int second;
    DWORD format;
    DWORD descriptor;
};

const SPackedRow kPackedFormats[] = {
    {0, 19, 50, MakeFormatDescriptor(kDescLuminance, 8)},
    {2, 16, 25, MakeFormatDescriptor(kDescColorAlpha, 5, 5, 5, 1)},
    {3, 28, 24, MakeFormatDescriptor(kDescColor, 5, 5, 5, 1)},
    {4, 29, 26, MakeFormatDescriptor(kDescColorAlpha, 4, 4, 4, 4)},
    {5, 17, 23, MakeFormatDescriptor(kDescColor, 5, 6, 5, 0)},
    {6, 18, 21, MakeFormatDescriptor(kDescColorAlpha, 8, 8, 8, 8)},
    {7, 30, 22, MakeFormatDescriptor(kDescColor, 8, 8, 8, 8)},
    {11, 11, 41, MakeFormatDescriptor(kDescIndex, 8)},
    {12, 12, kDXT1, MakeFormatDescriptor(kDescDXT1, 4)},
    {14, 14, kDXT3, MakeFormatDescriptor(kDescDXT1 + 1, 8)},
    {15, 15, kDXT5, MakeFormatDescriptor(kDescDXT1 + 3, 8)},
    {25, 31, 28, 0},
    {26, 32, 51, MakeFormatDescriptor(kDescLuminanceAlpha, 8, 8)},
    {39, 55, 0, MakeFormatDescriptor(kDescColor, 5, 5, 6, 0)},
    {50, 53, 0, MakeFormatDescriptor(kDescLuminance, 16)},
    {58, 63, 0, MakeFormatDescriptor(kDescPaletteAlpha, 8, 8, 8, 8)},
};

const int kFirstSet[] = {0, 2, 3, 4, 5, 6, 7, 11, 25, 26, 39, 42, 44, 51};

struct SSecondSetRow
{
    DWORD format;
    int second;
    int first;
};

const SSecondSetRow kSecondSet[] = {
    {kDXT1, 12, -1}, {kDXT2, 14, -1}, {kDXT3, 14, -1}, {kDXT4, 15, -1}, {kDXT5, 15, -1},
    {21, 18, 6},     {22, 30, 7},     {23, 17, 5},     {24, 28, 3},     {25, 16, 2},
    {26, 29, 4},     {28, 31, 25},    {41, -1, 11},
};

DWORD DirectDescriptor(DWORD format)
{
    for (const SFormatRow& row : kDirectFormats)
        if (row.format == format)
            return row.descriptor;
    return 0;
}

const SPackedRow* PackedRow(DWORD number)
{
    for (const SPackedRow& row : kPackedFormats)
        if (static_cast<DWORD>(row.first) == number || static_cast<DWORD>(row.second) == number)
            return &row;
    return NULL;
}

// Widens a channel value of the given width to 8 bits by repeating its high bits.
BYTE Widen(DWORD value, DWORD bits)
{
    if (bits == 0)
        return 0xFF;
    if (bits >= 8)
        return static_cast<BYTE>(value >> (bits - 8));
    DWORD out = 0;
    int shift = 8 - static_cast<int>(bits);
    while (shift > -static_cast<int>(bits))
    {
        out |= shift >= 0 ? value << shift : value >> -shift;
        shift -= static_cast<int>(bits);
    }
    return static_cast<BYTE>(out);
}
}  // namespace

//---------------------------------------------------------------------------
// CTextureFile defaults: everything from the descriptors

void CTextureFile::GetFormatTag(DWORD* out) const
{
    *out = MAKEFOURCC('X', 'F', 'T', 'X');
}

const BYTE* CTextureFile::GetTrailer(UINT) const
{
    static const DWORD kEmpty = 0;
    return reinterpret_cast<const BYTE*>(&kEmpty);
}

void CTextureFile::GetPaletteDescriptor(DWORD* out, UINT) const
{
    *out = MakeFormatDescriptor(kDescPaletteAlpha, 8, 8, 8, 8);
}

UINT CTextureFile::GetPaletteSize(UINT image) const
{
    DWORD d = 0;
    GetDescriptor(&d, image);
    if (DescKind(d) != kDescIndex || DescChannel(d, 0) > 8)
        return 0;
    return 1u << DescChannel(d, 0);
}

BOOL CTextureFile::GetPalette(DWORD* out, UINT image, UINT palette, UINT capacity) const
{
    const UINT size = GetPaletteSize(image);
    if (capacity < size)
        return FALSE;
    const BYTE* p = GetPaletteData(image, palette);
    DWORD desc = 0;
    GetPaletteDescriptor(&desc, image);
    const DWORD bits = DescBits(desc);
    if (size != 0 && (p == NULL || bits == 0 || bits > 32))
        return FALSE;
    const UINT bytes = (bits + 7) / 8;
    for (UINT i = 0; i < size; ++i, p += bytes)
    {
        DWORD v = 0;
        for (UINT b = 0; b < bytes; ++b)
            v |= static_cast<DWORD>(p[b]) << (8 * b);
        BYTE ch[4];
        DWORD shift = 0;
        for (int c = 0; c < 4; ++c)
        {
            const DWORD w = DescChannel(desc, c);
            ch[c] = Widen(w == 0 ? 0 : (v >> shift) & ((1u << w) - 1), w);
            shift += w;
        }
        // Channel 1 is the lowest (blue), then green, red and alpha.
        out[i] = (static_cast<DWORD>(ch[3]) << 24) | (static_cast<DWORD>(ch[2]) << 16) |
                 (static_cast<DWORD>(ch[1]) << 8) | ch[0];
    }
    return TRUE;
}

UINT CTextureFile::GetLevelSize(UINT image, UINT level) const
{
    DWORD d = 0;
    GetDescriptor(&d, image);
    const UINT w = GetWidth(image, level);
    const UINT h = GetHeight(image, level);
    if (DescIsBlock(d))
        return DescBits(d) * (w < 4 ? 4 : w) * (h < 4 ? 4 : h) / 8;
    return GetRowSize(image, level) * h;
}

UINT CTextureFile::GetRowSize(UINT image, UINT level) const
{
    DWORD d = 0;
    GetDescriptor(&d, image);
    UINT w = GetWidth(image, level);
    if (DescIsBlock(d) && w < 4)
        w = 4;
    return (DescBits(d) * w + 7) / 8;
}

UINT CTextureFile::GetPaletteBytes(UINT image) const
{
    DWORD d = 0;
    GetPaletteDescriptor(&d, image);
    return DescBits(d) / 8 * GetPaletteSize(image);
}

BOOL CTextureFile::IsFirstSetNumber(UINT) const
{
    return FALSE;
}

D3DFORMAT CTextureFile::GetD3DFormat(UINT image) const
{
    DWORD d = 0;
    GetDescriptor(&d, image);
    for (const SFormatRow& row : kDirectFormats)
        if (row.descriptor == d)
            return static_cast<D3DFORMAT>(row.format);
    return D3DFMT_UNKNOWN;
}

int CTextureFile::GetPackedNumber(UINT image) const
{
    const DWORD format = GetD3DFormat(image);
    for (const SSecondSetRow& row : kSecondSet)
        if (row.format == format)
            return row.second;
    return -1;
}

int CTextureFile::GetPaletteFormatCode(UINT image) const
{
    DWORD d = 0;
    GetDescriptor(&d, image);
    if (d == MakeFormatDescriptor(kDescPaletteAlpha, 8, 8, 8, 8))
        return 0;
    if (d == MakeFormatDescriptor(kDescPaletteAlpha, 5, 5, 5, 1))
        return 2;
    if (d == MakeFormatDescriptor(kDescPaletteNoAlpha, 8, 8, 8))
        return 1;
    if (DescKind(d) == kDescIndex && DescChannel(d, 0) == 8)
        return 19;
    if (DescKind(d) == kDescIndex && DescChannel(d, 0) == 4)
        return 20;
    return -1;
}

const char* CTextureFile::GetImageName(UINT) const
{
    return "";
}

BOOL CTextureFile::GetPaletteEntries(PALETTEENTRY* out, UINT image, UINT palette) const
{
    DWORD colors[256];
    memset(colors, 0, sizeof(colors));
    if (!GetPalette(colors, image, palette, 256))
        return FALSE;
    for (UINT i = 0; i < 256; ++i)
    {
        out[i].peRed = static_cast<BYTE>(colors[i] >> 16);
        out[i].peGreen = static_cast<BYTE>(colors[i] >> 8);
        out[i].peBlue = static_cast<BYTE>(colors[i]);
        out[i].peFlags = static_cast<BYTE>(colors[i] >> 24);
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// CXFTX2File

CXFTX2File::CXFTX2File(const CRefBuffer& image)
{
    m_image = image;
}

CXFTX2File::~CXFTX2File() {}

BOOL CXFTX2File::IsLoadableTexture(const BYTE* data, UINT size)
{
    if (data == NULL || size < kHeaderBytes || memcmp(data, "XFTX", 4) != 0)
        return FALSE;
    static const char kNewest[4] = {'0', '2', '0', '0'};
    for (int i = 0; i < 4; ++i)
    {
        const signed char c = static_cast<signed char>(data[4 + i]);
        if (c != kNewest[i])
        {
            if (c > kNewest[i])
                return FALSE;
            break;
        }
    }
    return ReadLe32(data + 12) == 0;
}

DWORD CXFTX2File::Numbering() const
{
    return m_image.GetSize() < kHeaderBytes ? 0xFFFFFFFF : ReadLe32(m_image.GetData() + 12);
}

UINT CXFTX2File::GetImageCount() const
{
    const UINT size = m_image.GetSize();
    if (size < kHeaderBytes)
        return 0;
    const DWORD count = ReadLe32(m_image.GetData() + 16);
    // Only as many images as the offset table can hold inside the file.
    return count <= (size - kHeaderBytes) / 4 ? count : 0;
}

DWORD CXFTX2File::RecordOffset(UINT image) const
{
    return ReadLe32(m_image.GetData() + kHeaderBytes + 4 * image);
}

const BYTE* CXFTX2File::Record(UINT image) const
{
    if (image >= GetImageCount())
        return NULL;
    const DWORD at = RecordOffset(image);
    if (at > m_image.GetSize() || m_image.GetSize() - at < kRecordBytes)
        return NULL;
    return m_image.GetData() + at;
}

DWORD CXFTX2File::FormatField(UINT image) const
{
    const BYTE* r = Record(image);
    return r ? ReadLe32(r + 4) : 0;
}

UINT CXFTX2File::PlaneCount(UINT image) const
{
    const BYTE* r = Record(image);
    return r ? r[0x0A] : 0;
}

BOOL CXFTX2File::IsFirstSetNumber(UINT image) const
{
    if (Numbering() != 1)
        return FALSE;
    const int number = static_cast<int>(FormatField(image));
    for (int n : kFirstSet)
        if (n == number)
            return TRUE;
    return FALSE;
}

D3DFORMAT CXFTX2File::GetD3DFormat(UINT image) const
{
    const DWORD numbering = Numbering();
    if (numbering == 0)
        return static_cast<D3DFORMAT>(FormatField(image));
    if (numbering == 1)
    {
        const SPackedRow* row = PackedRow(FormatField(image));
        return static_cast<D3DFORMAT>(row ? row->format : 0);
    }
    return D3DFMT_UNKNOWN;
}

int CXFTX2File::GetPackedNumber(UINT image) const
{
    const DWORD numbering = Numbering();
    if (numbering == 1)
        return static_cast<int>(FormatField(image));
    if (numbering == 0)
        return CTextureFile::GetPackedNumber(image);
    return -1;
}

void CXFTX2File::GetDescriptor(DWORD* out, UINT image) const
{
    *out = 0;
    if (Record(image) == NULL)
        return;
    const DWORD numbering = Numbering();
    if (numbering == 0)
    {
        *out = DirectDescriptor(FormatField(image));
    }
    else if (numbering == 1)
    {
        const SPackedRow* row = PackedRow(FormatField(image));
        *out = row ? row->descriptor : 0;
    }
}

void CXFTX2File::GetPaletteDescriptor(DWORD* out, UINT) const
{
    const DWORD numbering = Numbering();
    *out = (numbering == 0 || numbering == 1) ? MakeFormatDescriptor(kDescPaletteAlpha, 8, 8, 8, 8) : 0;
}

UINT CXFTX2File::GetLevelCount(UINT image) const
{
    const BYTE* r = Record(image);
    return r ? r[0x09] : 0;
}

UINT CXFTX2File::GetFrameCount(UINT image) const
{
    const BYTE* r = Record(image);
    return r ? r[0x0B] : 0;
}

UINT CXFTX2File::GetWidth(UINT image, UINT level) const
{
    const BYTE* r = Record(image);
    return r ? Extent(ReadLe16(r), level) : 0;
}

UINT CXFTX2File::GetHeight(UINT image, UINT level) const
{
    const BYTE* r = Record(image);
    return r ? Extent(ReadLe16(r + 2), level) : 0;
}

UINT CXFTX2File::GetPaletteSize(UINT image) const
{
    const BYTE* r = Record(image);
    return (r && r[0x08] < 4) ? kPaletteSizes[r[0x08]] : 0;
}

UINT CXFTX2File::TableEntryCount(UINT image) const
{
    const BYTE* r = Record(image);
    if (r == NULL)
        return 0;
    const UINT perFrame = static_cast<UINT>(r[0x0A]) * r[0x09];  // at most 255 x 255
    const DWORD format = FormatField(image);
    const BOOL paletted = Numbering() == 1 ? format == kPackedP8 : format == kFormatP8;
    if (paletted)
        return perFrame + r[0x0B];
    return perFrame * (r[0x0B] == 0 ? 1u : r[0x0B]);
}

const BYTE* CXFTX2File::TableTarget(UINT image, UINT entry, UINT bytes) const
{
    const BYTE* r = Record(image);
    if (r == NULL || entry >= TableEntryCount(image))
        return NULL;
    const UINT size = m_image.GetSize();
    const UINT recordAt = static_cast<UINT>(r - m_image.GetData());
    const unsigned long long tableEnd = static_cast<unsigned long long>(recordAt) + kRecordBytes +
                                        4ull * (entry + 1);
    if (tableEnd > size)
        return NULL;
    const unsigned long long target =
        static_cast<unsigned long long>(recordAt) + ReadLe32(r + kRecordBytes + 4 * entry);
    if (target + bytes > size)
        return NULL;
    return m_image.GetData() + target;
}

const BYTE* CXFTX2File::GetTrailer(UINT image) const
{
    const BYTE* r = Record(image);
    if (r == NULL)
        return CTextureFile::GetTrailer(image);
    const unsigned long long end =
        static_cast<unsigned long long>(r - m_image.GetData()) + kRecordBytes + 4ull * TableEntryCount(image);
    if (end >= m_image.GetSize())
        return CTextureFile::GetTrailer(image);
    return m_image.GetData() + end;
}

const BYTE* CXFTX2File::GetLevelData(UINT image, UINT level, UINT frame) const
{
    const UINT levels = GetLevelCount(image);
    if (level >= levels)
        return NULL;
    const UINT planes = PlaneCount(image);
    UINT entry = level;
    if (GetD3DFormat(image) != D3DFMT_P8)
    {
        const UINT frames = GetFrameCount(image);
        if (frame >= (frames == 0 ? 1u : frames))
            return NULL;
        entry = planes * levels * frame + level;
    }
    return TableTarget(image, entry, GetLevelSize(image, level));
}

const BYTE* CXFTX2File::GetPaletteData(UINT image, UINT palette) const
{
    if (GetD3DFormat(image) != D3DFMT_P8 || palette >= GetFrameCount(image))
        return NULL;
    return TableTarget(image, PlaneCount(image) * GetLevelCount(image) + palette, GetPaletteBytes(image));
}

BOOL CXFTX2File::GetPalette(DWORD* out, UINT image, UINT palette, UINT capacity) const
{
    const UINT size = GetPaletteSize(image);
    if (capacity < size)
        return FALSE;
    const BYTE* p = GetPaletteData(image, palette);
    if (p == NULL)
        return FALSE;
    const BOOL swap = Numbering() == 1;
    for (UINT i = 0; i < size; ++i, p += 4)
    {
        // B, G, R, A in memory read as one little-endian word is A8R8G8B8.
        const BYTE b = swap ? p[2] : p[0];
        const BYTE r = swap ? p[0] : p[2];
        out[i] = (static_cast<DWORD>(p[3]) << 24) | (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(p[1]) << 8) | b;
    }
    return TRUE;
}

BOOL CXFTX2File::Validate() const
{
    const UINT size = m_image.GetSize();
    if (size < kHeaderBytes)
        return FALSE;
    const DWORD declared = ReadLe32(m_image.GetData() + 16);
    const UINT images = GetImageCount();
    if (images == 0 || images != declared)
        return FALSE;
    for (UINT i = 0; i < images; ++i)
    {
        const BYTE* r = Record(i);
        if (r == NULL)
            return FALSE;
        DWORD desc = 0;
        GetDescriptor(&desc, i);
        const UINT levels = GetLevelCount(i);
        if (desc == 0 || levels == 0 || PlaneCount(i) == 0 || ReadLe16(r) == 0 || ReadLe16(r + 2) == 0)
            return FALSE;
        const BOOL paletted = GetD3DFormat(i) == D3DFMT_P8;
        const UINT frames = GetFrameCount(i);
        for (UINT f = 0; f < (paletted || frames == 0 ? 1u : frames); ++f)
            for (UINT l = 0; l < levels; ++l)
                if (GetLevelData(i, l, f) == NULL)
                    return FALSE;
        if (paletted)
        {
            // Each frame has its own palette, and the palette must exist.
            if (GetPaletteSize(i) == 0)
                return FALSE;
            for (UINT n = 0; n < frames; ++n)
                if (GetPaletteData(i, n) == NULL)
                    return FALSE;
        }
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// The container and small helpers

SMFTFHeader* ReadTextureContainer(IFile* file, BOOL* broken)
{
    if (broken)
        *broken = FALSE;
    BYTE head[kContainerHeaderBytes];
    if (file->Read(head, sizeof(head)) != sizeof(head) || memcmp(head, "MFTF", 4) != 0 ||
        memcmp(head + 4, "0100", 4) != 0)
    {
        file->SeekToBegin();
        return NULL;
    }
    const DWORD fileSize = file->GetSize();
    const DWORD count = ReadLe32(head + 16);
    // The entry table must fit the file, and so must every entry.
    if (count == 0 || count > (fileSize - kContainerHeaderBytes) / kContainerEntryBytes)
    {
        if (broken)
            *broken = TRUE;
        return NULL;
    }
    const size_t bytes = sizeof(DWORD) * 2 + kContainerEntryBytes * static_cast<size_t>(count);
    SMFTFHeader* header = static_cast<SMFTFHeader*>(malloc(bytes < sizeof(SMFTFHeader) ? sizeof(SMFTFHeader) : bytes));
    if (header == NULL)
        return NULL;
    header->flags = ReadLe32(head + 12);
    header->count = count;
    for (DWORD i = 0; i < count; ++i)
    {
        BYTE e[kContainerEntryBytes];
        if (file->Read(e, sizeof(e)) != sizeof(e))
        {
            free(header);
            if (broken)
                *broken = TRUE;
            return NULL;
        }
        SMFTFEntry& entry = header->entries[i];
        entry.format = ReadLe32(e);
        entry.offset = ReadLe32(e + 4);
        entry.size = ReadLe32(e + 8);
        entry.unused = ReadLe32(e + 12);
        if (entry.offset > fileSize || entry.size > fileSize - entry.offset)
        {
            free(header);
            if (broken)
                *broken = TRUE;
            return NULL;
        }
    }
    return header;
}

void FreeTextureContainer(SMFTFHeader* header)
{
    free(header);
}

BOOL IsPowerOfTwo(UINT n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

UINT NextPowerOfTwo(UINT n)
{
    UINT p = 1;
    while (p < n && p != 0x80000000u)
        p <<= 1;
    return p < n ? 0x80000000u : p;
}

D3DFORMAT TextureFormatFromCode(int code)
{
    const SPackedRow* row = code < 0 ? NULL : PackedRow(static_cast<DWORD>(code));
    return static_cast<D3DFORMAT>(row ? row->format : 0);
}
