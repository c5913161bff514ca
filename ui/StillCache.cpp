#include "ui/StillCache.h"

#include <cstring>

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"

namespace {

const SStillSetDescriptor kSetTable[CStillCache::kSetCount] = {
    {45, 1, 256, 256, 1, 2}, {46, 1, 512, 512, 0, 1}, {47, 1, 512, 512, 0, 1}, {48, 7, 512, 512, 0, 1},
    {49, 1, 256, 256, 0, 1}, {50, 4, 512, 512, 0, 1}, {51, 2, 256, 256, 1, 1}, {52, 1, 256, 256, 0, 1},
    {53, 1, 128, 128, 0, 1}, {57, 1, 256, 256, 0, 1}, {43, 9, 512, 512, 0, 0}, {44, 1, 256, 256, 0, 1},
    {54, 2, 512, 512, 0, 1}, {55, 1, 512, 512, 0, 1}, {56, 1, 512, 512, 0, 1},
};

const int kMaxStageSize = 32768;
int g_texture2dOption = 0;

int RoundUpToPowerOfTwo(int size)
{
    if (size <= 0)
        return 0;
    if (size > kMaxStageSize)
        return -1;
    int p = 1;
    while (p < size)
        p <<= 1;
    return p;
}

int ReadInt(const BYTE* p)
{
    int v;
    std::memcpy(&v, p, 4);
    return v;
}

BOOL ReadWholeFile(HANDLE file, std::vector<BYTE>& out)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF)
        return FALSE;
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    if (!out.empty() && (!::ReadFile(file, &out[0], static_cast<DWORD>(out.size()), &done, NULL) ||
                         done != out.size()))
        return FALSE;
    return TRUE;
}

HANDLE OpenForReading(int dataFile, int sub)
{
    CString path;
    if (!FormatDataFileName(dataFile, path, sub))
        return INVALID_HANDLE_VALUE;
    return ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

}  // namespace

void SetStillTextureOption(int texture2d) { g_texture2dOption = texture2d; }

// ---------------------------------------------------------------------------

BOOL CLocalFileCache::Load(int dataFile, int part)
{
    HANDLE file = OpenForReading(dataFile, part + 1);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    const BOOL ok = ReadWholeFile(file, m_data);
    ::CloseHandle(file);
    return ok;
}

CStillCache::CStillCache()
    : m_pixelMode(0), m_format(D3DFMT_A8R8G8B8), m_dataFile(0), m_formatMode(0), m_headerWord1(0), m_partCount(0),
      m_openPart(-1), m_useCount(0), m_stageWidth(0), m_stageHeight(0), m_columns(0), m_rows(0), m_cellWidth(0),
      m_cellHeight(0), m_file(INVALID_HANDLE_VALUE), m_paletteRange(0), m_pictureReads(0)
{
}

CStillCache::~CStillCache() { Empty(); }

void CStillCache::Empty()
{
    for (auto& s : m_stages)
        delete s.second;
    m_stages.clear();
    for (auto& g : m_itemGroups)
        delete g.second;
    m_itemGroups.clear();
    m_images.clear();
    for (auto& g : m_acquired) {
        for (auto& item : *g.second)
            delete item.second;
        delete g.second;
    }
    m_acquired.clear();
    for (CCacheReadImage* cell : m_cells)
        delete cell;
    m_cells.clear();
    for (CLocalFileCache* part : m_localFiles)
        delete part;
    m_localFiles.clear();
    m_palette.clear();
    ClosePart();
}

BOOL CStillCache::Init(const SStillSetDescriptor* descriptor, BOOL createTextures)
{
    if (++m_useCount > 1)
        return TRUE;
    Empty();
    if (descriptor == NULL)
        return FALSE;
    m_stageWidth = RoundUpToPowerOfTwo(descriptor->width);
    m_stageHeight = RoundUpToPowerOfTwo(descriptor->height);
    m_dataFile = descriptor->dataFile;
    m_formatMode = descriptor->formatMode;
    if (m_dataFile == kMemoryDataFile) {
        m_openPart = 1;
        return TRUE;
    }
    if (!ReadIndex())
        return FALSE;
    if (descriptor->preload != 0 && !LoadLocalFiles())
        return FALSE;
    m_openPart = -1;
    if (!OpenPart(0))
        return FALSE;
    SelectFormat();
    return MakeStages(descriptor->stages, createTextures);
}

BOOL CStillCache::ReadIndex()
{
    HANDLE file = OpenForReading(m_dataFile, 0);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    std::vector<BYTE> index;
    const BOOL read = ReadWholeFile(file, index);
    ::CloseHandle(file);
    if (!read || index.size() < kHeaderBytes)
        return FALSE;
    const BYTE* h = &index[0];
    int itemCount = 0, imageCount = 0;
    if (!ApplyHeader(h, &itemCount, &imageCount))
        return FALSE;
    // Counts and the palette must lie inside the file before anything is sized by them.
    const long long paletteBytes = IsPaletteSet() ? kPaletteBytes : 0;
    if (itemCount < 0 || imageCount < 0 ||
        kHeaderBytes + paletteBytes + static_cast<long long>(itemCount) * kItemRecordBytes +
                static_cast<long long>(imageCount) * kImageRecordBytes >
            static_cast<long long>(index.size()))
        return FALSE;
    const BYTE* p = h + kHeaderBytes;
    if (IsPaletteSet()) {
        m_palette.assign(p, p + kPaletteBytes);
        p += kPaletteBytes;
    }
    return FillRecords(p, itemCount, p + itemCount * kItemRecordBytes, imageCount);
}

// The 24-byte header: cell size above 0, h1 and h5 set, cells that fit the stage.
BOOL CStillCache::ApplyHeader(const BYTE* header, int* itemCount, int* imageCount)
{
    const int cellWidth = ReadInt(header + 8), cellHeight = ReadInt(header + 12);
    *itemCount = ReadInt(header);
    *imageCount = ReadInt(header + 16);
    if (cellWidth <= 0 || cellHeight <= 0)
        return FALSE;
    m_headerWord1 = ReadInt(header + 4);
    m_partCount = ReadInt(header + 20);
    if (m_headerWord1 == 0 || m_partCount <= 0)
        return FALSE;
    return SetCellSize(cellWidth, cellHeight);
}

BOOL CStillCache::SetCellSize(int cellWidth, int cellHeight)
{
    m_columns = m_stageWidth > 0 ? m_stageWidth / cellWidth : 0;
    m_rows = m_stageHeight > 0 ? m_stageHeight / cellHeight : 0;
    // A cell larger than its stage gives no cells at all.
    if (m_columns <= 0 || m_rows <= 0)
        return FALSE;
    m_cellWidth = m_stageWidth / m_columns;
    m_cellHeight = m_stageHeight / m_rows;
    return TRUE;
}

BOOL CStillCache::FillRecords(const BYTE* items, int itemCount, const BYTE* images, int imageCount)
{
    for (int i = 0; i < itemCount; ++i) {
        const BYTE* r = items + i * kItemRecordBytes;
        CStillFixItem item = {static_cast<UINT>(ReadInt(r)), static_cast<UINT>(ReadInt(r + 4)), ReadInt(r + 8),
                              ReadInt(r + 12), ReadInt(r + 16)};
        CStillFixItemMap*& group = m_itemGroups[item.group];
        if (group == NULL)
            group = new CStillFixItemMap;
        (*group)[item.number] = item;
        CCacheItemMap*& acquired = m_acquired[item.group];
        if (acquired == NULL)
            acquired = new CCacheItemMap;
    }
    for (int i = 0; i < imageCount; ++i) {
        const BYTE* r = images + i * kImageRecordBytes;
        CStillImage image = {ReadInt(r),      ReadInt(r + 4),  ReadInt(r + 8), ReadInt(r + 12),
                             ReadInt(r + 16), ReadInt(r + 20), ReadInt(r + 24)};
        m_images[image.image] = image;
    }
    return TRUE;
}

BOOL CStillCache::LoadLocalFiles()
{
    for (int part = 0; part < m_partCount; ++part) {
        CLocalFileCache* local = new CLocalFileCache;
        m_localFiles.push_back(local);
        if (!local->Load(m_dataFile, part))
            return FALSE;
    }
    return TRUE;
}

BOOL CStillCache::OpenPart(int part)
{
    if (part + 1 == m_openPart && m_file != INVALID_HANDLE_VALUE)
        return TRUE;
    ClosePart();
    m_file = OpenForReading(m_dataFile, part + 1);
    if (m_file == INVALID_HANDLE_VALUE)
        return FALSE;
    m_openPart = part + 1;
    return TRUE;
}

void CStillCache::ClosePart()
{
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_openPart = -1;
}

void CStillCache::SelectFormat()
{
    const BOOL thirtyTwoFirst = m_formatMode == 0 || (m_formatMode == 1 && (g_texture2dOption == 0 || g_texture2dOption == 1));
    m_format = thirtyTwoFirst ? PickTextureFormat32First(GetCurrent3DDevice())
                              : PickTextureFormat16First(GetCurrent3DDevice());
    m_pixelMode = m_format == D3DFMT_A8R8G8B8 ? 0 : m_format == D3DFMT_A4R4G4B4 ? 1 : 2;
}

BOOL CStillCache::MakeStages(int stageCount, BOOL createTextures)
{
    for (int s = 0; s < stageCount; ++s) {
        SStage* stage = new SStage;
        stage->index = s;
        m_stages[s] = stage;
        if (createTextures)
            stage->texture.Create(m_stageWidth, m_stageHeight, m_format);
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                CCacheReadImage* cell = new CCacheReadImage;
                std::memset(cell, 0, sizeof(*cell));
                cell->listIndex = static_cast<int>(m_cells.size());
                cell->stage = s;
                ::SetRect(&cell->rect, column * m_cellWidth, row * m_cellHeight, (column + 1) * m_cellWidth,
                          (row + 1) * m_cellHeight);
                cell->image = -1;
                m_cells.push_back(cell);
            }
        }
    }
    return TRUE;
}

BOOL CStillCache::Release()
{
    if (--m_useCount > 0)
        return FALSE;
    m_useCount = 0;
    Empty();
    return TRUE;
}

const CStillFixItem* CStillCache::FindItem(UINT group, UINT number) const
{
    const auto g = m_itemGroups.find(group);
    if (g == m_itemGroups.end())
        return NULL;
    const auto n = g->second->find(number);
    return n != g->second->end() ? &n->second : NULL;
}

CCacheItem* CStillCache::AcquireImage(UINT group, UINT number) { return Acquire(group, number, NULL, 0); }

CCacheItem* CStillCache::AcquireImageFromBlob(UINT group, UINT number, const BYTE* blob, UINT blobLength)
{
    // The palette set has no conversion for handed-in pictures.
    if (IsPaletteSet() || blob == NULL)
        return NULL;
    return Acquire(group, number, blob, blobLength);
}

CCacheItem* CStillCache::Acquire(UINT group, UINT number, const BYTE* blob, UINT blobLength)
{
    const auto g = m_acquired.find(group);
    if (g == m_acquired.end())
        return NULL;
    CCacheItem*& item = (*g->second)[number];
    if (item == NULL)
        item = CreateItem(group, number, blob, blobLength);
    if (item == NULL) {
        g->second->erase(number);
        return NULL;
    }
    ++item->references;
    CCacheReadImage* cell = CellOf(item);
    if (cell != NULL)
        ++cell->references;
    m_paletteRange = 0;
    return item;
}

CCacheItem* CStillCache::CreateItem(UINT group, UINT number, const BYTE* blob, UINT blobLength)
{
    const CStillFixItem* record = FindItem(group, number);
    if (record == NULL) {
        // A missing picture is drawn as the first record's, under the number asked for.
        if (m_itemGroups.empty() || m_itemGroups.begin()->second->empty())
            return NULL;
        record = &m_itemGroups.begin()->second->begin()->second;
    }
    if (m_cells.empty())
        return NULL;
    CCacheItem* item = new CCacheItem;
    item->group = group;
    item->number = number;
    item->references = 0;
    item->cell = m_cells.front()->listIndex;
    if (!IsPaletteSet()) {
        for (CCacheReadImage* cell : m_cells) {
            if (cell->image == record->image) {
                item->cell = cell->listIndex;
                return item;
            }
        }
    }
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it) {
        CCacheReadImage* cell = *it;
        if (cell->image < 0 || cell->references < 1) {
            item->cell = cell->listIndex;
            LoadCell(*cell, *record, blob, blobLength);
            return item;
        }
    }
    return item;  // no free cell: the head cell's picture
}

const CCacheReadImage* CStillCache::GetCell(int listIndex) const
{
    return listIndex >= 0 && listIndex < static_cast<int>(m_cells.size()) ? m_cells[listIndex] : NULL;
}

CCacheReadImage* CStillCache::CellOf(const CCacheItem* item)
{
    return item != NULL && item->cell >= 0 && item->cell < static_cast<int>(m_cells.size()) ? m_cells[item->cell]
                                                                                            : NULL;
}

const CCacheReadImage* CStillCache::CellOf(const CCacheItem* item) const { return GetCell(item ? item->cell : -1); }

CStillCache::SStage* CStillCache::StageOf(const CCacheReadImage& cell) const
{
    const auto s = m_stages.find(cell.stage);
    return s != m_stages.end() ? s->second : NULL;
}

IDirect3DTexture9* CStillCache::GetStageTexture(int stage) const
{
    const auto s = m_stages.find(stage);
    return s != m_stages.end() ? s->second->texture.GetTexture() : NULL;
}

void CStillCache::SetCoordinates(CCacheReadImage& cell, int width, int height)
{
    cell.pictureWidth = width;
    cell.pictureHeight = height;
    const float w = static_cast<float>(m_stageWidth), h = static_cast<float>(m_stageHeight);
    cell.u0 = (cell.rect.left + 0.5f) / w;
    cell.v0 = (cell.rect.top + 0.5f) / h;
    cell.u1 = (cell.rect.left + width + 0.5f) / w;
    cell.v1 = (cell.rect.top + height + 0.5f) / h;
}

BOOL CStillCache::ClearCell(CCacheReadImage& cell)
{
    SStage* stage = StageOf(cell);
    D3DLOCKED_RECT locked;
    if (stage == NULL || !stage->texture.LockRect(&locked, 0, &cell.rect))
        return FALSE;
    const int bytes = (m_pixelMode == 0 ? 4 : 2) * (cell.rect.right - cell.rect.left);
    for (int y = 0; y < cell.rect.bottom - cell.rect.top; ++y)
        std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0, bytes);
    stage->texture.UnlockRect(0);
    return TRUE;
}

BOOL CStillCache::ReadStored(const CStillImage& image, std::vector<BYTE>& out)
{
    // Part, offset and stored size must lie inside the part, preloaded or not.
    if (image.part < 0 || image.part >= m_partCount || image.offset < 0 || image.storedSize < 0)
        return FALSE;
    const long long end = static_cast<long long>(image.offset) + image.storedSize;
    if (image.part < static_cast<int>(m_localFiles.size())) {
        const std::vector<BYTE>& data = m_localFiles[image.part]->GetData();
        if (end > static_cast<long long>(data.size()))
            return FALSE;
        out.assign(data.begin() + image.offset, data.begin() + static_cast<size_t>(end));
        return TRUE;
    }
    if (!OpenPart(image.part))
        return FALSE;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_file, &size) || end > size.QuadPart)
        return FALSE;
    LARGE_INTEGER offset;
    offset.QuadPart = image.offset;
    if (!::SetFilePointerEx(m_file, offset, NULL, FILE_BEGIN))
        return FALSE;
    out.resize(image.storedSize);
    DWORD done = 0;
    if (!out.empty() && (!::ReadFile(m_file, &out[0], image.storedSize, &done, NULL) ||
                         done != static_cast<DWORD>(image.storedSize)))
        return FALSE;
    return TRUE;
}

BOOL CStillCache::LoadCell(CCacheReadImage& cell, const CStillFixItem& record, const BYTE* blob, UINT blobLength)
{
    if (StageOf(cell) == NULL)
        return FALSE;
    const auto found = m_images.find(record.image);
    const int cellWidth = cell.rect.right - cell.rect.left, cellHeight = cell.rect.bottom - cell.rect.top;
    BOOL loaded = FALSE;
    if (found != m_images.end()) {
        const CStillImage& image = found->second;
        std::vector<BYTE> stored;
        BOOL read = FALSE;
        if (image.width > 0 && image.height > 0 && image.width <= cellWidth && image.height <= cellHeight) {
            ++m_pictureReads;
            if (blob != NULL) {
                read = image.storedSize >= 0 &&
                       static_cast<long long>(kBlobHeaderBytes) + image.storedSize <= static_cast<long long>(blobLength);
                if (read)
                    stored.assign(blob + kBlobHeaderBytes, blob + kBlobHeaderBytes + image.storedSize);
            } else {
                read = ReadStored(image, stored);
            }
        }
        if (read && image.packed != 0) {
            BYTE* unpacked = NULL;
            DWORD unpackedLength = 0;
            read = !stored.empty() &&
                   InflateMemory(&stored[0], static_cast<DWORD>(stored.size()), &unpacked, &unpackedLength, NULL, 0) ==
                       kInflateOk;
            if (read)
                stored.assign(unpacked, unpacked + unpackedLength);
            FreeInflated(unpacked);
        }
        if (read)
            loaded = WritePixels(cell, image, stored.empty() ? NULL : &stored[0], static_cast<UINT>(stored.size()));
        if (loaded) {
            cell.image = record.image;
            SetCoordinates(cell, image.width, image.height);
            return TRUE;
        }
    }
    // An unknown picture, and one that cannot be read or does not fit its
    // cell, leaves an empty cell of full cell size.
    ClearCell(cell);
    cell.image = record.image;
    SetCoordinates(cell, cellWidth, cellHeight);
    return found == m_images.end();
}

BOOL CStillCache::WritePixels(CCacheReadImage& cell, const CStillImage& image, const BYTE* pixels, UINT length)
{
    const UINT count = static_cast<UINT>(image.width) * static_cast<UINT>(image.height);
    const UINT sourceBytesPerPixel = IsPaletteSet() ? 1 : 4;
    if (pixels == NULL || static_cast<unsigned long long>(count) * sourceBytesPerPixel > length)
        return FALSE;
    std::vector<DWORD> argb(count);
    if (IsPaletteSet()) {
        if (m_palette.size() < kPaletteBytes)
            return FALSE;
        const int last = m_paletteRange == 1 ? 127 : m_paletteRange == 2 ? 191 : 255;
        for (UINT i = 0; i < count; ++i) {
            int index = pixels[i];
            if (m_paletteRange >= 1 && m_paletteRange <= 3 && index > last)
                index = 0;
            std::memcpy(&argb[i], &m_palette[index * 4], 4);
        }
    } else {
        std::memcpy(&argb[0], pixels, count * 4);
    }
    SStage* stage = StageOf(cell);
    RECT target = {cell.rect.left, cell.rect.top, cell.rect.left + image.width, cell.rect.top + image.height};
    D3DLOCKED_RECT locked;
    if (stage == NULL || !stage->texture.LockRect(&locked, 0, &target))
        return FALSE;
    for (int y = 0; y < image.height; ++y) {
        BYTE* row = static_cast<BYTE*>(locked.pBits) + y * locked.Pitch;
        const DWORD* source = &argb[y * image.width];
        if (m_pixelMode == 0) {
            std::memcpy(row, source, image.width * 4);
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            const WORD packed = m_pixelMode == 1 ? ConvertA8R8G8B8ToA4R4G4B4(source[x])
                                                 : ConvertA8R8G8B8ToA1R5G5B5(source[x]);
            std::memcpy(row + x * 2, &packed, 2);
        }
    }
    stage->texture.UnlockRect(0);
    return TRUE;
}

void CStillCache::ReleaseImage(UINT group, UINT number)
{
    const auto g = m_acquired.find(group);
    if (g == m_acquired.end())
        return;
    const auto n = g->second->find(number);
    if (n == g->second->end())
        return;
    CCacheItem* item = n->second;
    if (item->references > 0)
        --item->references;
    CCacheReadImage* cell = CellOf(item);
    if (cell != NULL && cell->references > 0)
        --cell->references;
    if (item->references == 0) {
        g->second->erase(n);
        delete item;
    }
}

BOOL CStillCache::GetDrawInfo(UINT group, UINT number, SStillDrawInfo* out) const
{
    std::memset(out, 0, sizeof(*out));
    const auto g = m_acquired.find(group);
    if (g == m_acquired.end())
        return FALSE;
    const auto n = g->second->find(number);
    if (n == g->second->end())
        return FALSE;
    const CCacheReadImage* cell = CellOf(n->second);
    SStage* stage = cell != NULL ? StageOf(*cell) : NULL;
    if (stage == NULL)
        return FALSE;
    out->texture = &stage->texture;
    out->cellWidth = cell->rect.right - cell->rect.left;
    out->cellHeight = cell->rect.bottom - cell->rect.top;
    out->left = cell->u0;
    out->top = cell->v0;
    out->right = cell->u1;
    out->bottom = cell->v1;
    return TRUE;
}

int CStillCache::GetImageWidth(UINT group, UINT number) const
{
    const CStillFixItem* item = FindItem(group, number);
    return item != NULL ? item->width : 0;
}

int CStillCache::GetImageHeight(UINT group, UINT number) const
{
    const CStillFixItem* item = FindItem(group, number);
    return item != NULL ? item->height : 0;
}

SIZE* CStillCache::GetImageSize(SIZE* out, UINT group, UINT number) const
{
    out->cx = GetImageWidth(group, number);
    out->cy = GetImageHeight(group, number);
    return out;
}

void CStillCache::SetPaletteMode(int mode)
{
    if (IsPaletteSet() && mode >= 1 && mode <= 3)
        m_paletteRange = mode;
}

BOOL CStillCache::Rebuild(const BYTE* record, UINT length)
{
    if (m_dataFile != kMemoryDataFile || record == NULL || length < kRebuildRecordBytes)
        return FALSE;
    const int useCount = m_useCount;
    Empty();
    m_useCount = useCount;
    const BYTE* h = record + 12;
    int itemCount = 0, imageCount = 0;
    if (!ApplyHeader(h, &itemCount, &imageCount))
        return FALSE;
    const BYTE* items = h + kHeaderBytes;
    const BYTE* images = items + kRebuildRecordCount * kItemRecordBytes;
    FillRecords(items, itemCount < 0 ? 0 : itemCount > kRebuildRecordCount ? kRebuildRecordCount : itemCount, images,
                imageCount < 0 ? 0 : imageCount > kRebuildRecordCount ? kRebuildRecordCount : imageCount);
    SelectFormat();
    return MakeStages(1, TRUE);
}

// ---------------------------------------------------------------------------

CStillCache** GetStillSets()
{
    static CStillCache* sets[CStillCache::kSetCount] = {};
    return sets;
}

const SStillSetDescriptor* GetStillSetDescriptor(int set)
{
    return set >= 0 && set < CStillCache::kSetCount ? &kSetTable[set] : NULL;
}

namespace {

BOOL InitRange(CStillCache** sets, int first, int last)
{
    for (int s = first; s <= last; ++s) {
        if (sets[s] == NULL)
            sets[s] = new CStillCache;
        if (!sets[s]->Init(&kSetTable[s], TRUE))
            return FALSE;
    }
    return TRUE;
}

void ReleaseRange(CStillCache** sets, int first, int last)
{
    for (int s = first; s <= last; ++s) {
        if (sets[s] != NULL && sets[s]->Release()) {
            delete sets[s];
            sets[s] = NULL;
        }
    }
}

}  // namespace

BOOL InitStillSets(CStillCache** sets) { return InitRange(sets, 0, 9); }
BOOL InitSceneStillSets(CStillCache** sets) { return InitRange(sets, 10, 11); }
BOOL InitEventStillSets(CStillCache** sets) { return InitRange(sets, 12, 14); }
void ReleaseStillSets(CStillCache** sets) { ReleaseRange(sets, 0, CStillCache::kSetCount - 1); }
void ReleaseSceneStillSets(CStillCache** sets) { ReleaseRange(sets, 10, 11); }
void ReleaseEventStillSets(CStillCache** sets) { ReleaseRange(sets, 12, 14); }
