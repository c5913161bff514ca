// The scene environment file of a land or port field (data file 58, number
// 0x10000 + the field data id): a 120-byte header of section offsets, then the
// fog, light, sky and water records, the point-light definitions, the sound
// objects and the effect placements. The file is read whole; every record is
// read only when it lies inside the file, and every count only when its
// records fit in the bytes after their offset.
#pragma once

#include <d3dx9math.h>

#include "data/mempack/MemPack.h"
#include "scenes/base/SceneSounds.h"
#include "scenes/renderers/MainRenderer.h"
#include "terrain/ground/GroundDeviceResource.h"

// The fog of an absent record: mode 0, start 0, end 0, white.
void SetDefaultSceneFog(SSceneFog& fog);

// One directional light of the light record.
struct SSceneLightRecord {
    D3DXCOLOR diffuse;
    D3DXCOLOR ambient;
    D3DXVECTOR4 direction;  // fourth word 0
};

// The 188-byte light record in memory.
struct SSceneLightSet {
    static const DWORD kBytes = 188;
    SSceneLightRecord lights[3];
    D3DXVECTOR4 shadowDirection;  // fourth word 0
    D3DXCOLOR shadowColour;
    DWORD pointLightOffset;  // 0xFFFFFFFF: none
    DWORD pointLightCount;
};

// A point-light definition (56 bytes, as stored).
struct SPointLightDef {
    static const DWORD kBytes = 56;
    int number;
    D3DXCOLOR diffuse;
    D3DXCOLOR ambient;
    float range;
    float attenuation[3];
    float flicker;
};

// The 72-byte water record.
struct SSceneWater {
    static const DWORD kBytes = 72;
    DWORD flags;  // bit 0: open water
    D3DXCOLOR colours[2];
    D3DXCOLOR sunDiffuse;
    D3DXCOLOR sunAmbient;
    float height;
};

// One effect placement: the object number and its world matrix (translation
// in the fourth row).
typedef CArray<SEffectPlacement, const SEffectPlacement&> CEffectPlacementArray;
typedef CArray<SPointLightDef, const SPointLightDef&> CPointLightDefArray;

class CSceneEnvironmentFile
{
public:
    static const DWORD kVersion = 1;
    static const DWORD kAbsent = 0xFFFFFFFFu;
    static const DWORD kFirstSkyBytes = 68;
    static const DWORD kSecondSkyBytes = 112;
    static const DWORD kSecondSkyTailBytes = 16;
    static const DWORD kSoundObjectBytes = 16;
    static const DWORD kPlacementBytes = 68;  // object number and matrix

    // Header offsets.
    enum {
        kFogMainAt = 0x0C,
        kFogSecondAt = 0x10,
        kLightAt = 0x14,
        kFirstSkyAt = 0x18,
        kSecondSkyAt = 0x1C,
        kWaterAt = 0x20,
        kSoundObjectsAt = 0x68,
        kSoundObjectCountAt = 0x6C,
        kPlacementsAt = 0x70,
        kPlacementCountAt = 0x74,
    };

    // Why Open failed.
    enum EOpenResult {
        kOpenOk = 0,
        kOpenMissing,      // no such file
        kOpenShort,        // shorter than its header
        kOpenBadVersion,   // version not 1
        kOpenOtherField,   // another field's id
    };

    CSceneEnvironmentFile();

    // Reads the file of a field data id and checks its header.
    EOpenResult Open(DWORD fieldDataId);
    // The same over bytes in memory (copied).
    EOpenResult OpenImage(const BYTE* image, size_t size, DWORD fieldDataId);

    const SSceneEnvironmentHeader& GetHeader() const { return m_header; }
    // The file as a bounded reader, for the ground's own sections.
    CMemPack& GetPack() { return m_pack; }
    size_t GetSize() const { return (size_t)m_image.GetSize(); }

    // Each FALSE when its record does not lie inside the file.
    BOOL ReadFog(DWORD offsetAt, SSceneFog& out);  // an absent record gives the default
    BOOL ReadLightSet(SSceneLightSet& out);
    BOOL ReadFirstSky(BYTE out[kFirstSkyBytes]);
    BOOL ReadSecondSky(BYTE out[kSecondSkyBytes], BYTE tail[kSecondSkyTailBytes]);
    BOOL ReadWater(SSceneWater& out);
    // FALSE when the light record's count of 56-byte definitions does not fit
    // after its offset; none when the offset is absent.
    BOOL ReadPointLightDefs(const SSceneLightSet& lights, CPointLightDefArray& out);
    // FALSE when the count of object numbers and matrices does not fit after
    // the offset; none when the offset is absent.
    BOOL ReadEffectPlacements(CEffectPlacementArray& out);
    // Whether the sound-object section's count of 16-byte records fits after
    // its offset (none when absent or counted 0).
    BOOL CheckSoundObjects() const;

    // TRUE when count records of size bytes fit after offset in the file.
    BOOL Fits(DWORD offset, DWORD count, DWORD size) const;

private:
    BOOL SeekRecord(DWORD offset, DWORD size);
    D3DXCOLOR ReadColor();

    CByteArray m_image;
    CMemPack m_pack;
    SSceneEnvironmentHeader m_header;
};
