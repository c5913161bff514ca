#include "app/resources/ResourceCreators.h"

#include <new>
#include <vector>

#include "data/TextureCreator.h"
#include "engine/device/DX3DDevice.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"
#include "engine/objects/3DResource.h"
#include "engine/texture/TextureFile.h"

void CGameResourceCreator::Destroy(C3DResource* resource) { delete resource; }

C3DResource* CMotionDataCreator::CreateFromBuffer(const CRefBuffer& bytes)
{
    const BYTE* data = bytes.GetData();
    if (data == NULL || bytes.GetSize() < 4)
        return NULL;
    CMotionData* motion = NULL;
    if (memcmp(data, "FCVD", 4) == 0)
        motion = new (std::nothrow) CMotionDataFCV;
    else if (memcmp(data, "TOD2", 4) == 0)
        motion = new (std::nothrow) CMotionDataTOD2;
    if (motion == NULL)
        return NULL;
    if (!motion->Load(bytes))
    {
        delete motion;
        return NULL;
    }
    return motion;
}

namespace
{
class CDeviceFormatCheck : public ITextureFormatCheck
{
public:
    explicit CDeviceFormatCheck(CDX3DDevice* device) : m_pDevice(device) {}
    BOOL AcceptsTexture(D3DFORMAT format) override { return m_pDevice->CheckTextureFormat(format, 0); }

private:
    CDX3DDevice* m_pDevice;
};

// The converter's view of a parsed file; FALSE when an image is not P8 or
// A8R8G8B8 (those stay as they are).
BOOL DescribeImages(const CTextureFile& file, std::vector<SXFT2SourceImage>* images,
                    std::vector<std::vector<BYTE> >* palettes)
{
    const UINT count = file.GetImageCount();
    images->resize(count);
    palettes->resize(count);
    for (UINT i = 0; i < count; ++i)
    {
        SXFT2SourceImage& image = (*images)[i];
        image.format = file.GetD3DFormat(i);
        if (image.format != D3DFMT_P8 && image.format != D3DFMT_A8R8G8B8)
            return FALSE;
        image.width = static_cast<WORD>(file.GetWidth(i, 0));
        image.height = static_cast<WORD>(file.GetHeight(i, 0));
        image.levels = static_cast<int>(file.GetLevelCount(i));
        image.frames = static_cast<int>(file.GetFrameCount(i));
        image.palette = NULL;
        image.paletteCount = 0;
        const BOOL paletted = image.format == D3DFMT_P8;
        const UINT frames = (paletted || image.frames == 0) ? 1u : static_cast<UINT>(image.frames);
        // A P8 image's frames share its levels and differ by their palettes.
        const UINT paletteFrames = paletted ? static_cast<UINT>(image.frames) : 0;
        if (paletted)
        {
            image.paletteCount = static_cast<int>(file.GetPaletteSize(i));
            std::vector<BYTE>& bytes = (*palettes)[i];
            bytes.assign(static_cast<size_t>(paletteFrames) * 1024, 0);
            for (UINT f = 0; f < paletteFrames; ++f)
            {
                DWORD colors[256];
                if (!file.GetPalette(colors, i, f, 256))
                    return FALSE;
                for (int e = 0; e < image.paletteCount; ++e)
                {
                    BYTE* rgba = &bytes[f * 1024 + 4 * e];
                    rgba[0] = static_cast<BYTE>(colors[e] >> 16);
                    rgba[1] = static_cast<BYTE>(colors[e] >> 8);
                    rgba[2] = static_cast<BYTE>(colors[e]);
                    rgba[3] = static_cast<BYTE>(colors[e] >> 24);
                }
            }
        }
        const UINT levelFrames = paletted && paletteFrames > 0 ? paletteFrames : frames;
        for (UINT f = 0; f < levelFrames; ++f)
        {
            if (paletted && paletteFrames > 0)
                image.framePalettes.push_back(&(*palettes)[i][f * 1024]);
            for (int l = 0; l < image.levels; ++l)
            {
                const BYTE* data = file.GetLevelData(i, static_cast<UINT>(l), paletted ? 0 : f);
                if (data == NULL)
                    return FALSE;
                image.levelData.push_back(data);
            }
        }
    }
    return TRUE;
}
}  // namespace

int CMvTextureCreator::SelectFormatEntry(const SMFTFHeader* header)
{
    CDX3DDevice* device = GetDevice();
    if (device == NULL || header == NULL || header->flags != 0 || static_cast<int>(header->count) <= 0)
        return -1;
    std::vector<D3DFORMAT> formats(header->count);
    for (DWORD i = 0; i < header->count; ++i)
        formats[i] = static_cast<D3DFORMAT>(header->entries[i].format);
    CDeviceFormatCheck check(device);
    return ChooseTextureImage(&formats[0], static_cast<int>(formats.size()), !m_bFormatSwitch, &check);
}

BOOL CMvTextureCreator::ReadFile(IFile* file, CRefBuffer* out)
{
    CRefBuffer raw;
    if (!CTextureCreator::ReadFile(file, &raw))
        return FALSE;
    *out = raw;
    // Bytes that are no loadable texture go on unchanged: creating from them fails.
    if (!CXFTX2File::IsLoadableTexture(raw.GetData(), raw.GetSize()))
        return TRUE;
    CXFTX2File parsed(raw);
    std::vector<SXFT2SourceImage> images;
    std::vector<std::vector<BYTE> > palettes;
    if (!parsed.Validate() || !DescribeImages(parsed, &images, &palettes))
        return TRUE;
    std::vector<BYTE> converted;
    if (!ConvertTextureImages(images, ChooseConversionFormat(), &converted) ||
        !out->Allocate(static_cast<UINT>(converted.size())))
        return FALSE;
    memcpy(out->GetData(), &converted[0], converted.size());
    return TRUE;
}
