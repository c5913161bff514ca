#include "platform/pch.h"

#include "environment/clouds/CloudTextureFile.h"

#include "engine/ByteOrder.h"
#include "engine/File.h"
#include "engine/device/DX3DDevice.h"
#include "engine/texture/Texture.h"

namespace
{
const DWORD kPackHeaderBytes = 12;
const DWORD kRecordBytes = 24;

IResourceCreator* g_pCreator = NULL;

BOOL ReadAt(IFile* file, DWORD position, void* buffer, DWORD count)
{
    return file->Seek(static_cast<LONG>(position)) && file->Read(buffer, count) == count;
}
}  // namespace

BOOL ReadCloudAtlasRecord(IFile* file, UINT index, SCloudAtlasRecord* out)
{
    if (file == NULL || out == NULL || !file->IsOpen()) return FALSE;
    const DWORD size = file->GetSize();
    BYTE head[kPackHeaderBytes];
    if (size < kPackHeaderBytes || !ReadAt(file, 0, head, sizeof(head)) || memcmp(head, "PRES", 4) != 0)
        return FALSE;
    // The records carry their own lengths: the pack's end offset is not read,
    // but the offset table must lie inside the file.
    const DWORD count = ReadLe32(head + 8);
    if (count == 0 || count > (size - kPackHeaderBytes) / 4) return FALSE;
    if (index >= count) index = count - 1;
    BYTE word[4];
    if (!ReadAt(file, kPackHeaderBytes + 4 * index, word, sizeof(word))) return FALSE;
    const DWORD record = ReadLe32(word);
    if (record > size || size - record < kRecordBytes) return FALSE;
    BYTE r[kRecordBytes];
    if (!ReadAt(file, record, r, sizeof(r)) || memcmp(r, "CDPT", 4) != 0) return FALSE;
    const DWORD offset = ReadLe32(r + 4);
    const DWORD length = ReadLe32(r + 8);
    const DWORD room = size - record;
    if (offset > room || length > room - offset) return FALSE;
    const DWORD columns = ReadLe32(r + 12);
    const DWORD rows = ReadLe32(r + 16);
    out->textureOffset = record + offset;
    out->textureSize = length;
    // A grid too large for an int is as meaningless as 0: one image.
    out->columns = columns == 0 || columns > 0x7FFF ? 1 : static_cast<int>(columns);
    out->rows = rows == 0 || rows > 0x7FFF ? 1 : static_cast<int>(rows);
    return TRUE;
}

void SetCloudTextureCreator(IResourceCreator* creator)
{
    g_pCreator = creator;
}

IResourceCreator* GetCloudTextureCreator(CDX3DDevice* device)
{
    if (g_pCreator != NULL) return g_pCreator;
    if (device == NULL) return NULL;
    // Textures remember their creator and go back to it on their last
    // release: this one lives to the end of the process.
    static CTextureCreator* own = new CTextureCreator;
    own->SetDevice(device);
    return own;
}
