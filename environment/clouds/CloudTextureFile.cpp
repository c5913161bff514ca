#include "platform/pch.h"

#include "environment/clouds/CloudTextureFile.h"

#include "engine/ByteOrder.h"
#include "engine/EntryPack.h"
#include "engine/File.h"
#include "environment/sky/SkyController.h"

namespace
{
const DWORD kCloudRecordBytes = 24;

BOOL ReadCloudBytes(IFile* file, DWORD position, void* buffer, DWORD count)
{
    return file->Seek(static_cast<LONG>(position)) && file->Read(buffer, count) == count;
}
}  // namespace

BOOL ReadCloudAtlasRecord(IFile* file, UINT index, SCloudAtlasRecord* out)
{
    if (file == NULL || out == NULL) return FALSE;
    CEntryPack pack;
    if (!pack.Open(file)) return FALSE;
    if (index >= pack.GetCount()) index = pack.GetCount() - 1;
    DWORD record = 0, entrySize = 0;
    if (!pack.GetEntry(index, &record, &entrySize)) return FALSE;
    // The record carries its own lengths: the record and its texture must lie
    // inside the file.
    const DWORD size = file->GetSize();
    if (record > size || size - record < kCloudRecordBytes) return FALSE;
    BYTE r[kCloudRecordBytes];
    if (!ReadCloudBytes(file, record, r, sizeof(r)) || memcmp(r, "CDPT", 4) != 0) return FALSE;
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

IResourceCreator* GetCloudTextureCreator(CDX3DDevice* device)
{
    (void)device;
    return GetSkyTextureCreator();
}
