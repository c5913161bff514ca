// The ground of a land or building field: walk mesh, floor heights,
// collision and the ground objects drawn. Until the ground is built it checks
// its device file's header, keeps the height grid's dimensions from the scene
// environment file, answers height 0 and hits nothing, and draws nothing.
#pragma once

#include <d3dx9math.h>

class C3DDevice;
class CMemPack;

// The header of a scene environment file (ground data file), 120 bytes.
struct SSceneEnvironmentHeader {
    static const DWORD kBytes = 120;
    DWORD words[kBytes / 4];

    DWORD Word(DWORD offset) const { return words[offset / 4]; }
};

// The cell grid of the ground information: cells in x and z and their sizes.
struct SGroundCellGrid {
    DWORD cellsX;
    DWORD cellsZ;
    float cellSizeX;
    float cellSizeZ;
};

// A ray of the ground queries.
struct SGroundRay {
    int kind;
    D3DXVECTOR4 start;
    D3DXVECTOR4 end;
};

struct SGroundHit {
    int object;
    int part;
    float distance;
    D3DXVECTOR4 position;
};

struct SGroundQuery {
    float height;
    D3DXVECTOR3 normal;
    DWORD attribute;
};

class CGroundDeviceResource
{
public:
    static const DWORD kDeviceHeaderBytes = 52;
    static const DWORD kFileVersion = 1;

    CGroundDeviceResource();
    virtual ~CGroundDeviceResource();

    // Opens the ground device file; FALSE when it cannot be read, or when its
    // 52-byte header is short, of another version or of another field.
    BOOL Load(C3DDevice* device, DWORD fieldDataId, DWORD flags, int textureOption, LPCSTR fileName);
    // Reads the ground's own sections of the scene environment file: the
    // height grid's dimensions when they lie in the file. TRUE.
    BOOL ReadEnvironment(const SSceneEnvironmentHeader& header, CMemPack& file);
    void Update(float dt);
    virtual BOOL IntersectRay(const SGroundRay& ray, SGroundHit& hit) const;
    virtual float GetHeight(float x, float z) const;
    virtual BOOL Query(float x, float z, SGroundQuery& out) const;
    void AddToRenderer(C3DDevice* device, void* renderer);
    void AddUnderWater(C3DDevice* device, void* drawList);
    void DrawShadowReceivers(C3DDevice* device, const D3DXVECTOR4& position);

    // The ground information's cell grid; NULL before ReadEnvironment found one.
    const SGroundCellGrid* GetCellGrid() const { return m_bGrid ? &m_grid : NULL; }
    DWORD GetFieldDataId() const { return m_fieldDataId; }

private:
    CGroundDeviceResource(const CGroundDeviceResource&);
    CGroundDeviceResource& operator=(const CGroundDeviceResource&);

    DWORD m_fieldDataId;
    BOOL m_bLoaded;
    BOOL m_bGrid;
    SGroundCellGrid m_grid;
};
