// Still sets: families of icons and pictures read on demand from an index
// file and data parts into cells of a few large textures (stages). A window
// asks for a picture by group and number; the set puts it into a cell (or
// finds it there), counts the reference and tells where to draw it from.
#pragma once

#include <d3d9.h>

#include <map>
#include <vector>

#include "ui/GraphicManager.h"

// One entry of the set table (six 32-bit fields).
struct SStillSetDescriptor
{
    int dataFile;  // data-file index; sub-index 0 the index, k the k-th part
    int stages;
    int width;
    int height;
    int preload;     // 1: every data part is read into memory at opening
    int formatMode;  // 0: 32-bit first, 1: the "2dtex" option, 2: 16-bit first
};

// What a drawer gets for an acquired picture.
struct SStillDrawInfo
{
    CTextureElement* texture;  // the stage's texture
    int cellWidth;
    int cellHeight;
    float left, top, right, bottom;  // texture coordinates
};

// Item record: which picture stands for (group, number) and its layout size.
struct CStillFixItem
{
    UINT group;
    UINT number;
    int image;
    int width;
    int height;
};

// Image record: where a picture's pixels are.
struct CStillImage
{
    int image;
    int width;
    int height;
    int part;
    int offset;
    int storedSize;
    int packed;
};

// One acquired (group, number).
struct CCacheItem
{
    UINT group;
    UINT number;
    int references;
    int cell;
};

// One cell of a stage.
struct CCacheReadImage
{
    int listIndex;
    int stage;
    RECT rect;
    int image;  // -1: none
    int references;
    int pictureWidth;
    int pictureHeight;
    float u0, v0, u1, v1;
};

// A whole data part in memory.
class CLocalFileCache
{
public:
    CLocalFileCache() {}
    BOOL Load(int dataFile, int part);
    const std::vector<BYTE>& GetData() const { return m_data; }

private:
    std::vector<BYTE> m_data;
};

class CStillCache
{
public:
    enum {
        kSetCount = 15,
        kPaletteDataFile = 52,
        kMemoryDataFile = 57,
        kPaletteBytes = 1024,
        kHeaderBytes = 24,
        kItemRecordBytes = 20,
        kImageRecordBytes = 28,
        kRebuildRecordCount = 16,
        kRebuildRecordBytes = 804,
        kBlobHeaderBytes = 8,
    };

    CStillCache();
    ~CStillCache();

    BOOL Init(const SStillSetDescriptor* descriptor, BOOL createTextures);
    // TRUE when this was the last user and the set is now empty.
    BOOL Release();

    // NULL when the group is unknown.
    CCacheItem* AcquireImage(UINT group, UINT number);
    void ReleaseImage(UINT group, UINT number);
    BOOL GetDrawInfo(UINT group, UINT number, SStillDrawInfo* out) const;
    int GetImageWidth(UINT group, UINT number) const;
    int GetImageHeight(UINT group, UINT number) const;
    SIZE* GetImageSize(SIZE* out, UINT group, UINT number) const;
    // Palette set only, modes 1 to 3: the palette range of the next acquisition.
    void SetPaletteMode(int mode);
    // The memory set only: the index from a still-set record of 804 bytes.
    BOOL Rebuild(const BYTE* record, UINT length);
    // As AcquireImage, the stored bytes taken from blob + 8; never on the
    // palette set.
    CCacheItem* AcquireImageFromBlob(UINT group, UINT number, const BYTE* blob, UINT blobLength);

    int GetUseCount() const { return m_useCount; }
    D3DFORMAT GetFormat() const { return m_format; }
    int GetPixelMode() const { return m_pixelMode; }
    // Pictures read from a part or a blob so far.
    UINT GetPictureReads() const { return m_pictureReads; }
    const CCacheReadImage* GetCell(int listIndex) const;
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    IDirect3DTexture9* GetStageTexture(int stage) const;

private:
    struct SStage
    {
        int index;
        CTextureElement texture;  // format, size and the device texture
    };
    typedef std::map<UINT, CStillFixItem> CStillFixItemMap;
    typedef std::map<UINT, CCacheItem*> CCacheItemMap;

    void Empty();
    BOOL ReadIndex();
    BOOL ApplyHeader(const BYTE* header, int* itemCount, int* imageCount);
    BOOL SetCellSize(int cellWidth, int cellHeight);
    BOOL FillRecords(const BYTE* items, int itemCount, const BYTE* images, int imageCount);
    BOOL LoadLocalFiles();
    BOOL OpenPart(int part);
    void ClosePart();
    void SelectFormat();
    BOOL MakeStages(int stageCount, BOOL createTextures);
    const CStillFixItem* FindItem(UINT group, UINT number) const;
    CCacheItem* Acquire(UINT group, UINT number, const BYTE* blob, UINT blobLength);
    CCacheItem* CreateItem(UINT group, UINT number, const BYTE* blob, UINT blobLength);
    BOOL LoadCell(CCacheReadImage& cell, const CStillFixItem& record, const BYTE* blob, UINT blobLength);
    BOOL ReadStored(const CStillImage& image, std::vector<BYTE>& out);
    BOOL WritePixels(CCacheReadImage& cell, const CStillImage& image, const BYTE* pixels, UINT length);
    BOOL ClearCell(CCacheReadImage& cell);
    void SetCoordinates(CCacheReadImage& cell, int width, int height);
    CCacheReadImage* CellOf(const CCacheItem* item);
    const CCacheReadImage* CellOf(const CCacheItem* item) const;
    SStage* StageOf(const CCacheReadImage& cell) const;
    BOOL IsPaletteSet() const { return m_dataFile == kPaletteDataFile; }

    int m_pixelMode;
    D3DFORMAT m_format;
    int m_dataFile;
    int m_formatMode;
    int m_headerWord1;
    int m_partCount;
    int m_openPart;
    int m_useCount;
    int m_stageWidth;
    int m_stageHeight;
    int m_columns;
    int m_rows;
    int m_cellWidth;
    int m_cellHeight;
    HANDLE m_file;
    std::map<int, SStage*> m_stages;
    std::map<UINT, CStillFixItemMap*> m_itemGroups;
    std::map<int, CStillImage> m_images;
    std::map<UINT, CCacheItemMap*> m_acquired;
    std::vector<CCacheReadImage*> m_cells;
    std::vector<CLocalFileCache*> m_localFiles;
    std::vector<BYTE> m_palette;
    int m_paletteRange;
    UINT m_pictureReads;
};

// The fifteen set slots; NULL where a set is not open.
CStillCache** GetStillSets();
const SStillSetDescriptor* GetStillSetDescriptor(int set);
BOOL InitStillSets(CStillCache** sets);
BOOL InitSceneStillSets(CStillCache** sets);
BOOL InitEventStillSets(CStillCache** sets);
void ReleaseStillSets(CStillCache** sets);
void ReleaseSceneStillSets(CStillCache** sets);
void ReleaseEventStillSets(CStillCache** sets);
// The "2dtex" graphics option that format mode 1 follows (0 or 1: 32-bit first).
void SetStillTextureOption(int texture2d);
