// The kit's part tables (data files 66 and 67, or their broken variants),
// loaded and installed for the character models for the life of the object.
#pragma once

#include <vector>

#include "data/tables/CharaPartTables.h"
#include "engine/model/ModelData.h"
#include "engine/texture/Texture.h"

class C3DDevice;

class CKitTables
{
public:
    // NULL names take the kit's own files; images may be patched first.
    explicit CKitTables(const char* partFile = NULL, const char* bodyFile = NULL);
    CKitTables(const std::vector<BYTE>& parts, const std::vector<BYTE>& bodies);
    ~CKitTables();

    BOOL IsLoaded() const { return m_loaded; }
    const CCharaPartTables& Get() const { return m_tables; }

    static std::vector<BYTE> ReadParts(const char* file = NULL);
    static std::vector<BYTE> ReadBodies(const char* file = NULL);
    // Writes bytes into the 56-byte record of (slot, id) of a 66 image.
    static BOOL PatchPart(std::vector<BYTE>* image, int slot, WORD id, UINT offset, const std::vector<BYTE>& bytes);

private:
    void Install(const std::vector<BYTE>& parts, const std::vector<BYTE>& bodies);

    CCharaPartTables m_tables;
    BOOL m_loaded;
    const CCharaPartTables* m_pPrevious;
};

// The kit's files by resource id, made on a device: models (kind 1, their
// newest version), character textures (kind 7) and body motions (kind 2).
// NULL for what the kit does not have.
class CKitFiles
{
public:
    enum { kMotionKind = 2 };

    explicit CKitFiles(C3DDevice* device);
    C3DResource* Load(UINT kind, UINT id);

private:
    CDXModelDataCreator m_models;
    CTextureCreator m_textures;
};
