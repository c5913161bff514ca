#include "platform/pch.h"

#include "scenes/land/SceneEnvironmentFile.h"

#include "data/DataFileNames.h"

namespace SceneEnvironmentFile {
const UINT kDataFileIndex = 58;
const DWORD kFileNumberBase = 0x10000;
const DWORD kMatrixBytes = 64;
const DWORD kFogBytes = 28;

void ZeroW(D3DXVECTOR4& v)
{
    v.w = 0.0f;
}
}  // namespace SceneEnvironmentFile

void SetDefaultSceneFog(SSceneFog& fog)
{
    fog.mode = 0;
    fog.start = 0.0f;
    fog.end = 0.0f;
    for (int i = 0; i < 4; ++i) fog.color[i] = 1.0f;
}

CSceneEnvironmentFile::CSceneEnvironmentFile()
{
    memset(&m_header, 0, sizeof(m_header));
}

CSceneEnvironmentFile::EOpenResult CSceneEnvironmentFile::Open(DWORD fieldDataId)
{
    CString path;
    if (!FormatDataFileName(SceneEnvironmentFile::kDataFileIndex, path,
                            (int)(SceneEnvironmentFile::kFileNumberBase + fieldDataId)))
        return kOpenMissing;
    CMemPackReadFile file;
    if (!file.Open(path)) return kOpenMissing;
    const EOpenResult result = OpenImage(file.GetImage(), file.GetLength(), fieldDataId);
    file.Close();
    return result;
}

CSceneEnvironmentFile::EOpenResult CSceneEnvironmentFile::OpenImage(const BYTE* image, size_t size,
                                                                    DWORD fieldDataId)
{
    m_image.SetSize((INT_PTR)size);
    if (size > 0) memcpy(m_image.GetData(), image, size);
    m_pack = CMemPack(m_image.GetData(), size);
    memset(&m_header, 0, sizeof(m_header));
    if (!m_pack.ReadBytes(m_header.words, SSceneEnvironmentHeader::kBytes)) return kOpenShort;
    if (m_header.Word(4) != kVersion) return kOpenBadVersion;
    if (m_header.Word(8) != fieldDataId) return kOpenOtherField;
    return kOpenOk;
}

BOOL CSceneEnvironmentFile::Fits(DWORD offset, DWORD count, DWORD size) const
{
    const ULONGLONG end = (ULONGLONG)offset + (ULONGLONG)count * size;  // below 2^64: no wrap
    return end <= (ULONGLONG)m_image.GetSize();
}

BOOL CSceneEnvironmentFile::SeekRecord(DWORD offset, DWORD size)
{
    return Fits(offset, 1, size) && m_pack.Seek(offset);
}

D3DXCOLOR CSceneEnvironmentFile::ReadColor()
{
    const float r = m_pack.ReadFloat();
    const float g = m_pack.ReadFloat();
    const float b = m_pack.ReadFloat();
    const float a = m_pack.ReadFloat();
    return D3DXCOLOR(r, g, b, a);
}

BOOL CSceneEnvironmentFile::ReadFog(DWORD offsetAt, SSceneFog& out)
{
    SetDefaultSceneFog(out);
    const DWORD offset = m_header.Word(offsetAt);
    if (offset == kAbsent) return TRUE;
    if (!SeekRecord(offset, SceneEnvironmentFile::kFogBytes)) return FALSE;
    out.mode = m_pack.ReadDword();
    out.start = m_pack.ReadFloat();
    out.end = m_pack.ReadFloat();
    for (int i = 0; i < 4; ++i) out.color[i] = m_pack.ReadFloat();
    return !m_pack.IsFailed();
}

BOOL CSceneEnvironmentFile::ReadLightSet(SSceneLightSet& out)
{
    if (!SeekRecord(m_header.Word(kLightAt), SSceneLightSet::kBytes)) return FALSE;
    m_pack.ReadDword();
    for (int i = 0; i < 3; ++i) {
        SSceneLightRecord& light = out.lights[i];
        light.diffuse = ReadColor();
        light.ambient = ReadColor();
        const D3DXCOLOR d = ReadColor();
        light.direction = D3DXVECTOR4(d.r, d.g, d.b, 0.0f);
    }
    const D3DXCOLOR s = ReadColor();
    out.shadowDirection = D3DXVECTOR4(s.r, s.g, s.b, 0.0f);
    SceneEnvironmentFile::ZeroW(out.shadowDirection);
    out.shadowColour = ReadColor();
    out.pointLightOffset = m_pack.ReadDword();
    out.pointLightCount = m_pack.ReadDword();
    return !m_pack.IsFailed();
}

BOOL CSceneEnvironmentFile::ReadFirstSky(BYTE out[kFirstSkyBytes])
{
    return SeekRecord(m_header.Word(kFirstSkyAt), kFirstSkyBytes) && m_pack.ReadBytes(out, kFirstSkyBytes);
}

BOOL CSceneEnvironmentFile::ReadSecondSky(BYTE out[kSecondSkyBytes], BYTE tail[kSecondSkyTailBytes])
{
    return SeekRecord(m_header.Word(kSecondSkyAt), kSecondSkyBytes + kSecondSkyTailBytes) &&
           m_pack.ReadBytes(out, kSecondSkyBytes) && m_pack.ReadBytes(tail, kSecondSkyTailBytes);
}

BOOL CSceneEnvironmentFile::ReadWater(SSceneWater& out)
{
    if (!SeekRecord(m_header.Word(kWaterAt), SSceneWater::kBytes)) return FALSE;
    out.flags = m_pack.ReadDword();
    out.colours[0] = ReadColor();
    out.colours[1] = ReadColor();
    out.sunDiffuse = ReadColor();
    out.sunAmbient = ReadColor();
    out.height = m_pack.ReadFloat();
    return !m_pack.IsFailed();
}

BOOL CSceneEnvironmentFile::ReadPointLightDefs(const SSceneLightSet& lights, CPointLightDefArray& out)
{
    out.RemoveAll();
    if (lights.pointLightOffset == kAbsent || lights.pointLightCount == 0) return TRUE;
    // The count comes from the file: it is trusted only once its records fit.
    if (!Fits(lights.pointLightOffset, lights.pointLightCount, SPointLightDef::kBytes)) return FALSE;
    if (!m_pack.Seek(lights.pointLightOffset)) return FALSE;
    out.SetSize((INT_PTR)lights.pointLightCount);
    for (DWORD i = 0; i < lights.pointLightCount; ++i) {
        SPointLightDef& def = out[(INT_PTR)i];
        def.number = m_pack.ReadInt();
        def.diffuse = ReadColor();
        def.ambient = ReadColor();
        def.range = m_pack.ReadFloat();
        for (int k = 0; k < 3; ++k) def.attenuation[k] = m_pack.ReadFloat();
        def.flicker = m_pack.ReadFloat();
    }
    return !m_pack.IsFailed();
}

BOOL CSceneEnvironmentFile::ReadEffectPlacements(CEffectPlacementArray& out)
{
    out.RemoveAll();
    const DWORD offset = m_header.Word(kPlacementsAt);
    const DWORD count = m_header.Word(kPlacementCountAt);
    if (offset == kAbsent || count == 0) return TRUE;
    if (!Fits(offset, count, kPlacementBytes)) return FALSE;
    if (!m_pack.Seek(offset)) return FALSE;
    out.SetSize((INT_PTR)count);
    for (DWORD i = 0; i < count; ++i) out[(INT_PTR)i].objectNumber = m_pack.ReadDword();
    for (DWORD i = 0; i < count; ++i)
        m_pack.ReadBytes((FLOAT*)out[(INT_PTR)i].matrix, SceneEnvironmentFile::kMatrixBytes);
    return !m_pack.IsFailed();
}

BOOL CSceneEnvironmentFile::CheckSoundObjects() const
{
    const DWORD offset = m_header.Word(kSoundObjectsAt);
    const DWORD count = m_header.Word(kSoundObjectCountAt);
    if (offset == kAbsent || count == 0) return TRUE;
    return Fits(offset, count, kSoundObjectBytes);
}
