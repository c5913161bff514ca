// The game's graphic sets, their packed image files, and the graphic manager
// that holds the common set and the scene set in force.
#include "ui/GraphicManager.h"

#include <memory>

#include "data/mempack/MemPack.h"
#include "engine/device/DX3DDevice.h"
#include "ui/command/GraphicSets.h"

namespace
{
// Packed image file: a header, the image records, then one entry per texture.
const DWORD kFileHeaderBytes = 12;
const DWORD kImageRecordBytes = 28;
const DWORD kTextureHeaderBytes = 20;
const DWORD kSourceBytesPerPixel = 4;

// Format codes of a texture entry.
const DWORD kFormatFullColor = 0;
const DWORD kFormatFullColorAtHighQuality = 1;
const DWORD kFormatFullColorAtBestQuality = 2;

struct STextureHeader
{
    short width;
    short height;
    DWORD kept;
    DWORD formatCode;
    DWORD imageBytes;  // not trusted for the row length: rows are width x 4 bytes
    DWORD pixelBytes;
};

BOOL ReadRecords(CMemPack& file, DWORD count, UINT first, std::vector<SImageRecord>* out)
{
    out->resize(count);
    for (SImageRecord& record : *out)
    {
        const unsigned long long texture = static_cast<unsigned long long>(file.ReadDword()) + first;
        // An index past the set's textures leaves the image unregistered.
        record.texture = texture > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(texture);
        for (float& uv : record.uv)
            uv = file.ReadFloat();
        record.width = file.ReadDword();
        record.height = file.ReadDword();
    }
    return !file.IsFailed();
}

BOOL ReadTextureHeader(CMemPack& file, STextureHeader* out)
{
    if (file.GetRemaining() < kTextureHeaderBytes)
        return FALSE;
    out->width = file.ReadShort();
    out->height = file.ReadShort();
    out->kept = file.ReadDword();
    out->formatCode = file.ReadDword();
    out->imageBytes = file.ReadDword();
    out->pixelBytes = file.ReadDword();
    if (file.IsFailed() || out->width <= 0 || out->height <= 0)
        return FALSE;
    const unsigned long long needed =
        static_cast<unsigned long long>(out->width) * static_cast<unsigned long long>(out->height) * kSourceBytesPerPixel;
    return out->pixelBytes >= needed && out->pixelBytes <= file.GetRemaining();
}

// Writes rows of B, G, R, A pixels into a locked texture of the given format.
void WriteRows(const BYTE* pixels, UINT width, UINT height, D3DFORMAT format, const D3DLOCKED_RECT& locked)
{
    const size_t sourcePitch = static_cast<size_t>(width) * kSourceBytesPerPixel;
    for (UINT y = 0; y < height; ++y)
    {
        const BYTE* src = pixels + y * sourcePitch;
        BYTE* dst = static_cast<BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        if (format == D3DFMT_A8R8G8B8)
        {
            memcpy(dst, src, sourcePitch);
            continue;
        }
        for (UINT x = 0; x < width; ++x)
        {
            DWORD pixel;
            memcpy(&pixel, src + x * kSourceBytesPerPixel, sizeof(pixel));
            const WORD out = format == D3DFMT_A4R4G4B4 ? ConvertA8R8G8B8ToA4R4G4B4(pixel)
                                                       : ConvertA8R8G8B8ToA1R5G5B5(pixel);
            memcpy(dst + x * sizeof(WORD), &out, sizeof(out));
        }
    }
}

// A texture element of the header's size and format with the pixels written;
// NULL when the texture cannot be made or locked.
CTextureElement* MakeElement(const STextureHeader& header, D3DFORMAT format, const BYTE* pixels)
{
    std::unique_ptr<CTextureElement> element(new CTextureElement);
    const UINT width = static_cast<UINT>(header.width), height = static_cast<UINT>(header.height);
    if (!element->Create(width, height, format))
        return NULL;
    D3DLOCKED_RECT locked;
    if (!element->LockRect(&locked, 0, NULL))
        return NULL;
    WriteRows(pixels, width, height, format, locked);
    element->UnlockRect(0);
    return element.release();
}
}

// ---------------------------------------------------------------------------
// Graphic set

CMvGraphic::CMvGraphic() : m_nQuality(0) {}
CMvGraphic::~CMvGraphic() {}

BOOL CMvGraphic::PrepareTextures() { return TRUE; }

D3DFORMAT CMvGraphic::ChooseFormat(const CDX3DDeviceBase* device, DWORD formatCode, int quality)
{
    switch (formatCode)
    {
    case kFormatFullColor:
        return PickTextureFormat32First(device);
    case kFormatFullColorAtHighQuality:
        return quality <= 1 ? PickTextureFormat32First(device) : PickTextureFormat16First(device);
    case kFormatFullColorAtBestQuality:
        return quality <= 0 ? PickTextureFormat32First(device) : PickTextureFormat16First(device);
    default:
        return D3DFMT_A8R8G8B8;
    }
}

BOOL CMvGraphic::Load(LPCSTR path, UINT first, UINT count)
{
    if (path == NULL || static_cast<unsigned long long>(first) + count > GetTextureCount())
        return FALSE;
    CMemPackDecodeFile file;
    if (!file.Open(path))
        return FALSE;
    const unsigned long long length = file.GetLength();
    const DWORD recordCount = file.ReadDword();
    file.ReadDword();
    const DWORD sectionOffset = file.ReadDword();
    BOOL ok = !file.IsFailed() &&
              kFileHeaderBytes + static_cast<unsigned long long>(recordCount) * kImageRecordBytes <= length &&
              sectionOffset <= length;
    if (ok && recordCount != 0)
    {
        std::vector<SImageRecord> records;
        ok = ReadRecords(file, recordCount, first, &records);
        if (ok)
            SetRecords(records.data(), recordCount);
    }
    ok = ok && file.Seek(sectionOffset);
    const C3DDevice* device = GetCurrent3DDevice();
    for (UINT i = 0; ok && i < count; ++i)
    {
        STextureHeader header;
        ok = ReadTextureHeader(file, &header);
        if (!ok)
            break;
        const BYTE* pixels = file.Peek();
        CTextureElement* element = MakeElement(header, ChooseFormat(device, header.formatCode, m_nQuality), pixels);
        ok = element != NULL && file.SkipBytes(header.pixelBytes);
        if (element != NULL)
        {
            CTextureElement* previous = m_textures[first + i];
            if (previous != NULL)
                delete previous;
            SetTextureElement(first + i, element);
        }
    }
    file.Close();
    return ok;
}

// ---------------------------------------------------------------------------
// Graphic manager

CMvGraphicManager::CMvGraphicManager() : m_bStarted(FALSE), m_nSceneSet(kNoSceneSet)
{
    ZeroMemory(m_settings, sizeof(m_settings));
}

CMvGraphicManager::~CMvGraphicManager() { Release(); }

BOOL CMvGraphicManager::LoadSet(int slot)
{
    CMvGraphic* set = CreateGraphicSet(slot);
    if (set == NULL)
        return FALSE;
    set->SetTextureQuality(GetTextureQuality());
    if (!SetSet(static_cast<UINT>(slot), set))
    {
        delete set;
        return FALSE;
    }
    return set->PrepareTextures() && set->Load();
}

BOOL CMvGraphicManager::LoadCommonGraphics()
{
    m_bStarted = LoadSet(kSetCommon);
    return m_bStarted;
}

BOOL CMvGraphicManager::SelectSceneSet(int set)
{
    if (set == m_nSceneSet)
        return TRUE;
    m_nSceneSet = set;
    if (set < kSetStartup || set > kSetLogo)
        return TRUE;
    for (UINT slot = kSetStartup; slot <= kSetLogo; ++slot)
    {
        CTextureElementArray* loaded = GetSet(MakeImageId(slot, 0));
        if (loaded == NULL)
            continue;
        RemoveSet(slot);
        loaded->ReleaseAll();
        delete loaded;
    }
    if (LoadSet(set))
        return TRUE;
    // Not in force: the next selection tries again instead of answering TRUE.
    m_nSceneSet = kNoSceneSet;
    return FALSE;
}

void CMvGraphicManager::Release()
{
    DestroySets();
    m_nSceneSet = kNoSceneSet;
    m_bStarted = FALSE;
}

void CMvGraphicManager::SetDrawSetSettings(int set, int value1, int value2)
{
    if (set < 0 || set >= kDrawSetCount)
        return;
    m_settings[set][0] = value1;
    m_settings[set][1] = value2;
}
