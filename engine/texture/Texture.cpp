#include "engine/texture/Texture.h"

#include <new>
#include <stddef.h>
#include <stdlib.h>

#include "engine/device/DX3DDevice.h"
#include "engine/texture/PaletteManager.h"
#include "engine/texture/TextureFile.h"

UINT CDXTexture::s_typeId = NextTypeId();

//---------------------------------------------------------------------------
// Image records

namespace
{
SDXImage* AllocImage(UINT textureCount, WORD frameCount)
{
    const size_t bytes = offsetof(SDXImage, textures) + sizeof(IDirect3DTexture9*) * textureCount;
    SDXImage* image = static_cast<SDXImage*>(calloc(1, bytes));
    if (image == NULL)
        return NULL;
    image->refCount = 1;
    image->frameCount = frameCount;
    image->fixedFrame = -1;
    image->textureCount = textureCount;
    return image;
}
}  // namespace

void AddRefImage(SDXImage* image)
{
    if (image)
        ++image->refCount;
}

void ReleaseImage(SDXImage* image, CDX3DDevice* device)
{
    if (image == NULL || --image->refCount > 0)
        return;
    if (image->palettes)
    {
        for (UINT f = 0; f < image->frameCount; ++f)
            if (image->palettes[f] && device)
                device->GetPaletteManager().ReleasePalette(image->palettes[f]);
        free(image->palettes);
    }
    for (UINT t = 0; t < image->textureCount; ++t)
        if (image->textures[t])
            image->textures[t]->Release();
    free(image);
}

//---------------------------------------------------------------------------
// CDXTexture

CDXTexture::CDXTexture() : m_slotCount(0), m_pImages(NULL) {}

CDXTexture::~CDXTexture()
{
    ReleaseImages(NULL);
    delete[] m_pImages;
}

CDXTexture* CDXTexture::AllocTexture(CDXTextureCreator* creator, UINT slotCount)
{
    if (slotCount == 0)
        return NULL;
    CDXTexture* texture = new (std::nothrow) CDXTexture;
    if (texture == NULL)
        return NULL;
    texture->m_pImages = new (std::nothrow) SDXImage*[slotCount]();
    if (texture->m_pImages == NULL)
    {
        delete texture;
        return NULL;
    }
    texture->m_slotCount = slotCount;
    texture->m_pOwner = creator;
    if (creator && creator->GetDevice())
        creator->GetDevice()->AddDeviceObject(texture);
    return texture;
}

void CDXTexture::SetImage(CDX3DDevice* device, UINT slot, SDXImage* image)
{
    if (slot >= m_slotCount)
        return;
    AddRefImage(image);
    ReleaseImage(m_pImages[slot], device);
    m_pImages[slot] = image;
}

void CDXTexture::ReleaseImages(CDX3DDevice* device)
{
    for (UINT i = 0; i < m_slotCount; ++i)
    {
        ReleaseImage(m_pImages[i], device);
        m_pImages[i] = NULL;
    }
}

IDirect3DTexture9* CDXTexture::GetTexture(UINT slot) const
{
    const SDXImage* image = GetImage(slot);
    return image ? image->textures[0] : NULL;
}

IDirect3DTexture9* CDXTexture::FrameTexture(UINT slot, UINT frame) const
{
    const SDXImage* image = GetImage(slot);
    if (image == NULL)
        return NULL;
    if (image->palettes)
        return image->textures[0];
    return frame < image->textureCount ? image->textures[frame] : NULL;
}

IDirect3DTexture9* CDXTexture::GetFrameTexture(CDX3DDevice* device, UINT slot, UINT frame) const
{
    const SDXImage* image = GetImage(slot);
    if (image == NULL || frame >= (image->frameCount == 0 ? 1u : image->frameCount))
        return NULL;
    if (image->palettes)
    {
        if (device)
            device->GetPaletteManager().UsePalette(image->palettes[frame], device);
        return image->textures[0];
    }
    return FrameTexture(slot, frame);
}

void CDXTexture::SetToDevice(CDX3DDevice* device, UINT slot, UINT stage, UINT frame) const
{
    const SDXImage* image = GetImage(slot);
    if (image == NULL)
    {
        device->SetTexture(stage, NULL);
        return;
    }
    if (image->fixedFrame != -1)
        frame = static_cast<UINT>(image->fixedFrame);
    if (image->palettes == NULL)
    {
        if ((frame == 0 || frame < image->frameCount) && frame < image->textureCount)
            device->SetTexture(stage, image->textures[frame]);
        return;
    }
    device->SetTexture(stage, image->textures[0]);
    if (frame < image->frameCount)
        device->GetPaletteManager().UsePalette(image->palettes[frame], device);
}

BOOL CDXTexture::LockLevel(D3DLOCKED_RECT* out, UINT slot, UINT level, UINT frame) const
{
    IDirect3DTexture9* texture = FrameTexture(slot, frame);
    return texture && SUCCEEDED(texture->LockRect(level, out, NULL, 0));
}

void CDXTexture::UnlockLevel(UINT slot, UINT level, UINT frame) const
{
    if (IDirect3DTexture9* texture = FrameTexture(slot, frame))
        texture->UnlockRect(level);
}

//---------------------------------------------------------------------------
// Factories

namespace
{
struct SLevelRange
{
    UINT first;
    UINT end;
    UINT count;
};

SLevelRange ApplyLevelRange(UINT levels, UINT firstLevel, UINT levelEnd)
{
    SLevelRange r;
    r.end = (levelEnd == 0 || levelEnd > levels) ? levels : levelEnd;
    r.first = firstLevel >= levels ? levels - 1 : firstLevel;
    if (r.first < r.end)
    {
        r.count = r.end - r.first;
    }
    else
    {
        r.end = r.first + 1;
        r.count = 1;
    }
    return r;
}

UINT Shifted(UINT size, UINT level)
{
    const UINT v = level >= 32 ? 0 : size >> level;
    return v < 1 ? 1 : v;
}

IDirect3DDevice9* D3D(CDX3DDevice* device)
{
    return device ? device->GetD3DDevice() : NULL;
}

// Copies one level of the file into a locked level, row by row.
BOOL CopyLevel(IDirect3DTexture9* texture, UINT level, const CTextureFile* file, UINT image, UINT fileLevel,
               UINT frame, BOOL block)
{
    const BYTE* source = file->GetLevelData(image, fileLevel, frame);
    if (source == NULL)
        return FALSE;
    UINT pitch = file->GetRowSize(image, fileLevel);
    UINT rows = Shifted(file->GetHeight(image, 0), fileLevel);
    if (block)
    {
        pitch *= 4;
        rows = rows < 4 ? 1 : rows / 4;
    }
    // Never read past the level in the file, whatever its declared rows.
    const UINT levelSize = file->GetLevelSize(image, fileLevel);
    if (pitch != 0 && rows > levelSize / pitch)
        rows = levelSize / pitch;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(level, &locked, NULL, 0)))
        return FALSE;
    BYTE* dest = static_cast<BYTE*>(locked.pBits);
    const UINT bytes = pitch < static_cast<UINT>(locked.Pitch) ? pitch : static_cast<UINT>(locked.Pitch);
    for (UINT y = 0; y < rows; ++y)
        memcpy(dest + static_cast<size_t>(y) * locked.Pitch, source + static_cast<size_t>(y) * pitch, bytes);
    return SUCCEEDED(texture->UnlockRect(level));
}
}  // namespace

SDXImage* CreateImage(CDX3DDevice* device, CTextureFile* file, UINT image, DWORD priority, UINT firstLevel,
                      UINT levelEnd)
{
    IDirect3DDevice9* d3d = D3D(device);
    const UINT levels = file->GetLevelCount(image);
    if (d3d == NULL || levels == 0)
        return NULL;
    const D3DFORMAT format = file->GetD3DFormat(image);
    const UINT frames = file->GetFrameCount(image);
    const SLevelRange range = ApplyLevelRange(levels, firstLevel, levelEnd);
    const BOOL paletted = format == D3DFMT_P8;
    const UINT textureCount = (frames != 0 && !paletted) ? frames : 1;
    SDXImage* record = AllocImage(textureCount, static_cast<WORD>(frames));
    if (record == NULL)
        return NULL;
    if (paletted && frames != 0)
    {
        record->palettes = static_cast<SDevicePalette**>(calloc(frames, sizeof(SDevicePalette*)));
        if (record->palettes == NULL)
        {
            ReleaseImage(record, device);
            return NULL;
        }
        for (UINT f = 0; f < frames; ++f)
        {
            SDevicePalette* palette = device->GetPaletteManager().AcquirePalette(0);
            if (palette == NULL)
            {
                ReleaseImage(record, device);
                return NULL;
            }
            record->palettes[f] = palette;
            if (!file->GetPaletteEntries(palette->entries, image, f))
            {
                palette->state = SDevicePalette::kInvalid;
                ReleaseImage(record, device);
                return NULL;
            }
            palette->state = SDevicePalette::kChanged;
        }
    }
    const UINT width = Shifted(file->GetWidth(image, 0), range.first);
    const UINT height = Shifted(file->GetHeight(image, 0), range.first);
    const BOOL block = IsBlockFormat(format);
    for (UINT t = 0; t < textureCount; ++t)
    {
        IDirect3DTexture9* texture = NULL;
        if (FAILED(d3d->CreateTexture(width, height, range.count, 0, format, D3DPOOL_MANAGED, &texture, NULL)))
        {
            ReleaseImage(record, device);
            return NULL;
        }
        record->textures[t] = texture;
        for (UINT l = range.first; l < range.end; ++l)
            if (!CopyLevel(texture, l - range.first, file, image, l, t, block))
            {
                ReleaseImage(record, device);
                return NULL;
            }
        texture->SetPriority(priority);
    }
    return record;
}

SDXImage* CreateConvertedImage(CDX3DDevice* device, D3DFORMAT targetFormat, CTextureFile* file, UINT image,
                               DWORD priority, UINT firstLevel, UINT levelEnd)
{
    IDirect3DDevice9* d3d = D3D(device);
    if (d3d == NULL || !device->CheckTextureFormat(targetFormat, 0))
        return NULL;
    const D3DFORMAT source = file->GetD3DFormat(image);
    if (source == targetFormat)
        return CreateImage(device, file, image, priority, firstLevel, levelEnd);
    if (targetFormat == D3DFMT_P8)
        return NULL;
    const UINT levels = file->GetLevelCount(image);
    if (levels == 0)
        return NULL;
    const SLevelRange range = ApplyLevelRange(levels, firstLevel, levelEnd);
    const UINT frames = file->GetFrameCount(image);
    const UINT textureCount = frames != 0 ? frames : 1;
    SDXImage* record = AllocImage(textureCount, static_cast<WORD>(frames));
    if (record == NULL)
        return NULL;
    const UINT width = Shifted(file->GetWidth(image, 0), range.first);
    const UINT height = Shifted(file->GetHeight(image, 0), range.first);
    const BOOL block = IsBlockFormat(source);
    for (UINT t = 0; t < textureCount; ++t)
    {
        PALETTEENTRY colors[256];
        const PALETTEENTRY* palette = NULL;
        if (source == D3DFMT_P8 && frames != 0)
        {
            if (!file->GetPaletteEntries(colors, image, t))
            {
                ReleaseImage(record, device);
                return NULL;
            }
            palette = colors;
        }
        IDirect3DTexture9* texture = NULL;
        if (FAILED(d3d->CreateTexture(width, height, range.count, 0, targetFormat, D3DPOOL_MANAGED, &texture,
                                      NULL)))
        {
            ReleaseImage(record, device);
            return NULL;
        }
        record->textures[t] = texture;
        for (UINT l = range.first; l < range.end; ++l)
        {
            // A P8 image's frames share its levels; the palettes tell them apart.
            const BYTE* data = file->GetLevelData(image, l, source == D3DFMT_P8 ? 0 : t);
            IDirect3DSurface9* surface = NULL;
            if (data == NULL || FAILED(texture->GetSurfaceLevel(l - range.first, &surface)))
            {
                ReleaseImage(record, device);
                return NULL;
            }
            D3DSURFACE_DESC desc;
            surface->GetDesc(&desc);
            const UINT pitch = file->GetRowSize(image, l) * (block ? 4 : 1);
            const RECT rect = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
            const HRESULT hr = D3DXLoadSurfaceFromMemory(surface, NULL, NULL, data, source, pitch, palette, &rect,
                                                         D3DX_FILTER_NONE | D3DX_FILTER_DITHER, 0);
            surface->Release();
            if (FAILED(hr))
            {
                ReleaseImage(record, device);
                return NULL;
            }
        }
        texture->SetPriority(priority);
    }
    return record;
}

SDXImage* CreateBlankImage(CDX3DDevice* device, UINT width, UINT height, int formatCode, DWORD priority)
{
    IDirect3DDevice9* d3d = D3D(device);
    const D3DFORMAT format = TextureFormatFromCode(formatCode);
    if (d3d == NULL || format == D3DFMT_UNKNOWN || !device->CheckTextureFormat(format, 0))
        return NULL;
    SDXImage* record = AllocImage(1, 0);
    if (record == NULL)
        return NULL;
    if (FAILED(d3d->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &record->textures[0], NULL)))
    {
        record->textures[0] = NULL;
        ReleaseImage(record, device);
        return NULL;
    }
    record->textures[0]->SetPriority(priority);
    return record;
}

SDXImage* WrapImage(IDirect3DBaseTexture9* texture)
{
    SDXImage* record = AllocImage(1, 0);
    if (record)
        record->textures[0] = static_cast<IDirect3DTexture9*>(texture);
    return record;
}

CDXTexture* CreateTextureFromFile(CDXTextureCreator* creator, D3DFORMAT conversionFormat, CTextureFile* file,
                                  DWORD priority, UINT firstLevel, UINT levelEnd, CDXImageNameMap* names)
{
    CDX3DDevice* device = creator ? creator->GetDevice() : NULL;
    const UINT count = file->GetImageCount();
    CDXTexture* texture = CDXTexture::AllocTexture(creator, count);
    if (texture == NULL)
        return NULL;
    for (UINT i = 0; i < count; ++i)
    {
        const char* name = file->GetImageName(i);
        const BOOL shared = names != NULL && name != NULL && name[0] != '\0';
        SDXImage* image = NULL;
        if (shared)
        {
            CDXImageNameMap::iterator found = names->find(name);
            if (found != names->end())
            {
                image = found->second;
                AddRefImage(image);
            }
        }
        if (image == NULL)
        {
            image = conversionFormat == 0
                        ? CreateImage(device, file, i, priority, firstLevel, levelEnd)
                        : CreateConvertedImage(device, conversionFormat, file, i, priority, firstLevel, levelEnd);
            if (image == NULL)
            {
                for (UINT k = i; k-- > 0;)
                {
                    ReleaseImage(texture->m_pImages[k], device);
                    texture->m_pImages[k] = NULL;
                }
                texture->m_pOwner = NULL;
                delete texture;
                return NULL;
            }
            if (shared)
                (*names)[name] = image;
        }
        texture->m_pImages[i] = image;
    }
    return texture;
}

//---------------------------------------------------------------------------
// Creators

CDXTextureCreator::CDXTextureCreator()
    : m_pDevice(NULL), m_priority(0), m_firstLevel(0), m_bEveryLevel(TRUE), m_bShareByName(FALSE)
{
}

CDXTextureCreator::~CDXTextureCreator() {}

CTextureFile* CDXTextureCreator::CreateTextureFile(const CRefBuffer& bytes)
{
    if (!CXFTX2File::IsLoadableTexture(bytes.GetData(), bytes.GetSize()))
        return NULL;
    CXFTX2File* file = new (std::nothrow) CXFTX2File(bytes);
    if (file && !file->Validate())
    {
        delete file;
        return NULL;
    }
    return file;
}

C3DResource* CDXTextureCreator::CreateFromBuffer(const CRefBuffer& bytes)
{
    if (m_pDevice == NULL)
        return NULL;
    CTextureFile* file = CreateTextureFile(bytes);
    if (file == NULL)
        return NULL;
    const UINT levelEnd = m_bEveryLevel ? 0 : m_firstLevel + 1;
    CDXTexture* texture = CreateTextureFromFile(this, D3DFMT_UNKNOWN, file, m_priority, m_firstLevel, levelEnd, NULL);
    delete file;
    return texture;
}

void CDXTextureCreator::Destroy(C3DResource* resource)
{
    CDXTexture* texture = static_cast<CDXTexture*>(resource->CastTo(CDXTexture::s_typeId));
    if (texture == NULL)
    {
        delete resource;
        return;
    }
    if (m_bShareByName)
        for (UINT i = 0; i < texture->m_slotCount; ++i)
            for (CDXImageNameMap::iterator it = m_names.begin(); it != m_names.end();)
                it = it->second == texture->m_pImages[i] ? m_names.erase(it) : ++it;
    texture->ReleaseImages(m_pDevice);
    texture->CDXDeviceMemory::Remove();
    delete texture;
}

CDXTexture* CDXTextureCreator::AllocTexture(UINT slotCount)
{
    return m_pDevice ? CDXTexture::AllocTexture(this, slotCount) : NULL;
}

CDXTexture* CDXTextureCreator::CreateBlankTexture(UINT width, UINT height, int formatCode)
{
    if (m_pDevice == NULL)
        return NULL;
    SDXImage* image = CreateBlankImage(m_pDevice, width, height, formatCode, m_priority);
    if (image == NULL)
        return NULL;
    CDXTexture* texture = CDXTexture::AllocTexture(this, 1);
    if (texture == NULL)
    {
        ReleaseImage(image, m_pDevice);
        return NULL;
    }
    texture->m_pImages[0] = image;
    return texture;
}

BOOL CTextureCreator::ReadFile(IFile* file, CRefBuffer* out)
{
    BOOL broken = FALSE;
    SMFTFHeader* header = ReadTextureContainer(file, &broken);
    if (header == NULL)
        return broken ? FALSE : CResourceCreator::ReadFile(file, out);
    const int index = SelectFormatEntry(header);
    BOOL read = FALSE;
    if (index >= 0 && static_cast<DWORD>(index) < header->count)
    {
        CPartialFile entry(file, header->entries[index].offset, header->entries[index].size);
        read = CResourceCreator::ReadFile(&entry, out);
    }
    FreeTextureContainer(header);
    return read;
}

int CTextureCreator::SelectFormatEntry(const SMFTFHeader* header)
{
    if (m_pDevice == NULL || header == NULL || header->flags != 0 || static_cast<int>(header->count) <= 0)
        return -1;
    for (DWORD i = 0; i < header->count; ++i)
        if (m_pDevice->CheckTextureFormat(static_cast<D3DFORMAT>(header->entries[i].format), 0))
            return static_cast<int>(i);
    return -1;
}
