// Engine textures: reference-counted resources holding one or more images of a
// texture file. An image is a set of Direct3D textures, one per animation
// frame, or one texture with one palette per frame when it is paletted. The
// creators turn file bytes into textures for the resource manager; the
// factories build textures and images level by level in the managed pool.
#pragma once

#include <d3d9.h>

#include <map>
#include <string>

#include "engine/device/DeviceMemory.h"
#include "engine/objects/3DResource.h"
#include "engine/resources/ResourceManager.h"

class CDX3DDevice;
class CTextureFile;
struct SDevicePalette;
struct SMFTFHeader;

// One image, shared by reference count between textures (and a creator's name map).
struct SDXImage
{
    LONG refCount;
    WORD frameCount;    // 0 for a still image
    SHORT fixedFrame;   // -1: the frame asked for; otherwise always this frame
    SDevicePalette** palettes;  // paletted images: one per frame; NULL otherwise
    UINT textureCount;
    IDirect3DTexture9* textures[1];  // textureCount slots
};

typedef std::map<std::string, SDXImage*> CDXImageNameMap;

void AddRefImage(SDXImage* image);
void ReleaseImage(SDXImage* image, CDX3DDevice* device);

class CDXTextureCreator;

class CDXTexture : public C3DResource, public CDXDeviceMemory
{
public:
    static UINT s_typeId;

    // A texture with slotCount empty slots, count 1, owner the creator, linked
    // into the device's object list; NULL for 0 slots or without memory.
    static CDXTexture* AllocTexture(CDXTextureCreator* creator, UINT slotCount);

    ~CDXTexture() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || C3DResource::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return id == s_typeId ? this : C3DResource::CastTo(id); }
    const void* CastTo(UINT id) const override { return id == s_typeId ? this : C3DResource::CastTo(id); }

    UINT GetImageCount() const { return m_slotCount; }
    SDXImage* GetImage(UINT slot) const { return slot < m_slotCount ? m_pImages[slot] : NULL; }
    void SetImage(CDX3DDevice* device, UINT slot, SDXImage* image);
    // The first texture of the image, or NULL.
    IDirect3DTexture9* GetTexture(UINT slot) const;
    // A paletted image's frame palette is made current; NULL for an empty slot
    // or a frame outside the image's frames.
    IDirect3DTexture9* GetFrameTexture(CDX3DDevice* device, UINT slot, UINT frame) const;
    void SetToDevice(CDX3DDevice* device, UINT slot, UINT stage, UINT frame) const;
    BOOL LockLevel(D3DLOCKED_RECT* out, UINT slot, UINT level, UINT frame) const;
    void UnlockLevel(UINT slot, UINT level, UINT frame) const;
    void ReleaseImages(CDX3DDevice* device);

    void OnLostDevice(CDX3DDevice*) override {}
    BOOL OnResetDevice(CDX3DDevice*) override { return TRUE; }
    void OnDestroyDevice(CDX3DDevice* device) override { ReleaseImages(device); }

    UINT m_slotCount;
    SDXImage** m_pImages;

private:
    CDXTexture();
    IDirect3DTexture9* FrameTexture(UINT slot, UINT frame) const;
};

// The factories.
CDXTexture* CreateTextureFromFile(CDXTextureCreator* creator, D3DFORMAT conversionFormat, CTextureFile* file,
                                  DWORD priority, UINT firstLevel, UINT levelEnd, CDXImageNameMap* names);
SDXImage* CreateImage(CDX3DDevice* device, CTextureFile* file, UINT image, DWORD priority, UINT firstLevel,
                      UINT levelEnd);
SDXImage* CreateConvertedImage(CDX3DDevice* device, D3DFORMAT targetFormat, CTextureFile* file, UINT image,
                               DWORD priority, UINT firstLevel, UINT levelEnd);
SDXImage* CreateBlankImage(CDX3DDevice* device, UINT width, UINT height, int formatCode, DWORD priority);
SDXImage* WrapImage(IDirect3DBaseTexture9* texture);

// Textures from "XFTX" bytes.
class CDXTextureCreator : public CResourceCreator
{
public:
    CDXTextureCreator();
    ~CDXTextureCreator() override;

    C3DResource* CreateFromBuffer(const CRefBuffer& bytes) override;
    void Destroy(C3DResource* resource) override;
    virtual CTextureFile* CreateTextureFile(const CRefBuffer& bytes);

    CDXTexture* CreateBlankTexture(UINT width, UINT height, int formatCode);
    CDXTexture* AllocTexture(UINT slotCount);

    void SetDevice(CDX3DDevice* device) { m_pDevice = device; }
    CDX3DDevice* GetDevice() const { return m_pDevice; }

    CDX3DDevice* m_pDevice;
    DWORD m_priority;
    UINT m_firstLevel;   // levels above it are skipped
    BOOL m_bEveryLevel;  // FALSE: only the first level
    BOOL m_bShareByName;
    CDXImageNameMap m_names;
};

// Reads one encoding of an "MFTF" container.
class CDXMFTextureCreator : public CDXTextureCreator
{
};

class CTextureCreator : public CDXMFTextureCreator
{
public:
    BOOL ReadFile(IFile* file, CRefBuffer* out) override;
    // The container entry to read, or -1.
    virtual int SelectFormatEntry(const SMFTFHeader* header);
};
