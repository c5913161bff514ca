#include "tests/models/KitTables.h"

#include <cstdio>
#include <cstring>

#include "engine/File.h"
#include "engine/device/DX3DDevice.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"
#include "models/common/ModelResources.h"
#include "tests/data/TestData.h"

namespace
{
const char* const kKitParts = "0001/0000.bin";
const char* const kKitBodies = "0001/0001.bin";
const UINT kRecordSize = 56;

DWORD ReadDword(const std::vector<BYTE>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((DWORD)b[at + 3] << 24);
}
}  // namespace

std::vector<BYTE> CKitTables::ReadParts(const char* file) { return ReadDataFile(file != NULL ? file : kKitParts); }

std::vector<BYTE> CKitTables::ReadBodies(const char* file) { return ReadDataFile(file != NULL ? file : kKitBodies); }

CKitTables::CKitTables(const char* partFile, const char* bodyFile) : m_loaded(FALSE), m_pPrevious(GetCharaPartTables())
{
    Install(ReadParts(partFile), ReadBodies(bodyFile));
}

CKitTables::CKitTables(const std::vector<BYTE>& parts, const std::vector<BYTE>& bodies)
    : m_loaded(FALSE), m_pPrevious(GetCharaPartTables())
{
    Install(parts, bodies);
}

CKitTables::~CKitTables() { SetCharaPartTables(m_pPrevious); }

void CKitTables::Install(const std::vector<BYTE>& parts, const std::vector<BYTE>& bodies)
{
    m_loaded = !parts.empty() && !bodies.empty() &&
               m_tables.LoadImages(parts.data(), parts.size(), bodies.data(), bodies.size());
    SetCharaPartTables(m_loaded ? &m_tables : NULL);
}

BOOL CKitTables::PatchPart(std::vector<BYTE>* image, int slot, WORD id, UINT offset, const std::vector<BYTE>& bytes)
{
    const std::vector<BYTE>& b = *image;
    size_t at = 0;
    if (b.size() < 4)
        return FALSE;
    DWORD maps = ReadDword(b, at);
    at += 4;
    for (DWORD m = 0; m < maps && at + 4 <= b.size(); ++m) {
        DWORD count = ReadDword(b, at);
        at += 4;
        for (DWORD i = 0; i < count && at + 4 + kRecordSize <= b.size(); ++i) {
            if ((int)m == slot && (WORD)ReadDword(b, at) == id && offset + bytes.size() <= kRecordSize) {
                std::copy(bytes.begin(), bytes.end(), image->begin() + at + 4 + offset);
                return TRUE;
            }
            at += 4 + kRecordSize;
        }
    }
    return FALSE;
}

CKitFiles::CKitFiles(C3DDevice* device)
{
    m_models.SetDevice(device);
    m_textures.SetDevice(device);
}

C3DResource* CKitFiles::Load(UINT kind, UINT id)
{
    char name[64];
    if (kind == kResModel)
        sprintf(name, "samples/models/%08x_0211.xkmd", id);
    else if (kind == kResCharaTexture)
        sprintf(name, "samples/models/%08x.tex", id);
    else if (kind == kMotionKind)
        sprintf(name, "samples/motions/kit/%08x.bin", id);
    else
        return NULL;
    const std::vector<BYTE> bytes = ReadDataFile(name);
    if (bytes.empty())
        return NULL;
    C3DResource* made = NULL;
    if (kind == kMotionKind) {
        // Curve and per-frame motions.
        CMotionData* motion = NULL;
        if (bytes.size() >= 4 && memcmp(bytes.data(), "FCVD", 4) == 0)
            motion = new CMotionDataFCV;
        else if (bytes.size() >= 4 && memcmp(bytes.data(), "TOD2", 4) == 0)
            motion = new CMotionDataTOD2;
        CRefBuffer image;
        if (motion != NULL && image.Allocate(static_cast<UINT>(bytes.size()))) {
            memcpy(image.GetData(), bytes.data(), bytes.size());
            if (!motion->Load(image)) {
                C3DResource::Release(motion);
                motion = NULL;
            }
        }
        made = motion;
    } else {
        CWinMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        made = (kind == kResModel ? static_cast<CResourceCreator*>(&m_models) : &m_textures)->Create(&file);
    }
    if (made != NULL)
        made->m_id = id;
    return made;
}
