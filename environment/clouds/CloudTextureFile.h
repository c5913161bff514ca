// The cloud texture data files: two containers of atlas records (the pieces'
// and the far clouds'), each an entry pack of "CDPT" records with a texture
// file inside, and one plain texture file for the cloud planes. They are
// opened by their relative path and read while a scene is created.
#pragma once

#include <windows.h>

class CDX3DDevice;
class IFile;
class IResourceCreator;

const UINT kCloudPiecesFile = 95;
const UINT kCloudPlaneFile = 96;
const UINT kFarCloudsFile = 99;

// One atlas record: where its texture lies in the file and the image grid.
struct SCloudAtlasRecord {
    DWORD textureOffset;  // from the start of the file
    DWORD textureSize;
    int columns;          // at least 1
    int rows;             // at least 1
};

// Record index (or the last record for an index past the end) of a cloud
// container. FALSE for a pack the entry-pack reader refuses (magic, no
// records, offsets outside the file), a 24-byte record or texture span not
// inside the file, or a record magic other than "CDPT".
BOOL ReadCloudAtlasRecord(IFile* file, UINT index, SCloudAtlasRecord* out);

// The texture creator cloud textures are made with: the application's (the
// sky's, SetSkyTextureCreator); NULL until it is set, and then no cloud
// texture loads.
IResourceCreator* GetCloudTextureCreator(CDX3DDevice* device);
