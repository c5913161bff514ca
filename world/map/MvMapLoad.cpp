// Loaders of the field data files. Each reads its whole decompressed file
// through a bounded pack: a count, offset or length that reaches past the data
// fails the load (FALSE) instead of reading on.
#include "platform/pch.h"

#include "world/map/MvMap.h"

#include "data/mempack/MemPack.h"
#include "data/DataFileNames.h"

namespace {
const int kFieldTableFile = 3;
const int kSeagullFile = 28;
const int kTownMapFile = 30;

const DWORD kTownMapElementBytes = 25;
const DWORD kPathPointBytes = 12;
const DWORD kPathHeaderBytes = 8;
const DWORD kLifeSoundBytes = 16;
const DWORD kSeaIndexEntryBytes = 12;
const DWORD kCustomRecordBytes = 24;

// TRUE when count records of the given size can still be in the pack.
BOOL Fits(const CMemPack& pack, int count, DWORD recordBytes) {
    if (count < 0) return FALSE;
    return (ULONGLONG)(DWORD)count * recordBytes <= (ULONGLONG)pack.GetRemaining();
}

// centre - radius and centre + radius; FALSE when either leaves the int range
// (a damaged file, refused rather than wrapped).
BOOL SquareAround(int centre, int radius, int& low, int& high) {
    const LONGLONG from = (LONGLONG)centre - radius;
    const LONGLONG to = (LONGLONG)centre + radius;
    if (from < INT_MIN || from > INT_MAX || to < INT_MIN || to > INT_MAX) return FALSE;
    low = (int)from;
    high = (int)to;
    return TRUE;
}

// A field-id word where a section may begin; running out of data there ends
// the file like its terminator would.
BOOL ReadSectionId(CMemPack& pack, DWORD& id) {
    if (pack.GetRemaining() < 4) {
        id = 0;
        return TRUE;
    }
    id = pack.ReadDword();
    return !pack.IsFailed();
}
}  // namespace

template <class TPack>
BOOL CMvMap::OpenDataPack(int fileIndex, TPack& pack) {
    CString path;
    if (!GetDataFileName(fileIndex, path)) return Fail(fileIndex, TRUE);
    if (!pack.Open(path)) return Fail(fileIndex, !DataFileExists(path));
    return TRUE;
}

BOOL CMvMap::ReadFieldRecord(CMemPack& pack, CMvField& field) {
    field.m_kind = pack.ReadDword();
    field.m_fieldId = pack.ReadDword();
    field.m_word3 = pack.ReadDword();
    field.m_townId = pack.ReadDword();
    short nameBytes = pack.ReadShort();
    if (pack.IsFailed() || nameBytes < 0 || (size_t)nameBytes > pack.GetRemaining()) return FALSE;
    if (nameBytes > 0) {
        field.m_name.SetStored(pack.Peek(), nameBytes);
        pack.SkipBytes(nameBytes);
    }
    if (!pack.ReadString(field.m_text1) || !pack.ReadString(field.m_text2) || !pack.ReadString(field.m_text3))
        return FALSE;
    field.m_mapId = pack.ReadDword();
    field.m_mapWord = pack.ReadDword();
    field.m_townKey = pack.ReadDword();
    for (int& word : field.m_townMapWords) word = pack.ReadInt();
    field.m_bgm = pack.ReadDword();
    field.m_bgmVolume = pack.ReadDword();
    field.m_ambientPreset = pack.ReadDword();
    field.m_ambient1 = pack.ReadDword();
    field.m_ambient2 = pack.ReadDword();
    field.m_words[0] = pack.ReadDword();
    field.m_words[1] = pack.ReadDword();
    BYTE flags = 0;
    if (pack.ReadDword() != 0) flags |= 1;
    if (pack.ReadByte() != 0) flags |= 2;
    if (pack.ReadByte() != 0) flags |= 4;
    field.m_flags = flags;
    return !pack.IsFailed();
}

BOOL CMvMap::LoadFieldTable() {
    CMemPackDecodeLocalizeFile pack;
    if (!OpenDataPack(kFieldTableFile, pack)) return FALSE;

    BOOL ok = TRUE;
    DWORD fieldCount = pack.ReadDword();
    ok = !pack.IsFailed();
    for (DWORD i = 0; ok && i < fieldCount; ++i) {
        CMvField* field = new CMvField;
        if (!ReadFieldRecord(pack, *field)) {
            delete field;
            ok = FALSE;
            break;
        }
        m_fieldMap.SetAt((int)field->m_fieldId, field);
        m_fieldList.AddTail(field);
    }
    for (int table = 0; ok && table < 4; ++table) {
        DWORD count = pack.ReadDword();
        ok = !pack.IsFailed();
        for (DWORD i = 0; ok && i < count; ++i) {
            CMvFieldInstance* record = new CMvFieldInstance;
            record->key = pack.ReadDword();
            BOOL texts = pack.ReadString(record->text2) && pack.ReadString(record->text3);
            record->mapId = pack.ReadDword();
            record->mapWord = pack.ReadDword();
            if (!texts || pack.IsFailed()) {
                delete record;
                ok = FALSE;
                break;
            }
            delete MapFindPtr(m_instances[table], (int)record->key);
            m_instances[table].SetAt((int)record->key, record);
        }
    }
    if (ok) {
        int count = pack.ReadInt();
        ok = !pack.IsFailed() && (count <= 0 || Fits(pack, count, kCustomRecordBytes));
        for (int i = 0; ok && i < count; ++i) {
            CMvFieldCustom* record = new CMvFieldCustom;
            record->fieldId = pack.ReadDword();
            for (int& setting : record->settings) setting = pack.ReadInt();
            delete MapFindPtr(m_customs, (int)record->fieldId);
            m_customs.SetAt((int)record->fieldId, record);
        }
    }
    pack.Close();
    return ok ? TRUE : Fail(kFieldTableFile, FALSE);
}

BOOL CMvMap::LoadSeagullPaths() {
    CMemPackDecodeFile pack;
    if (!OpenDataPack(kSeagullFile, pack)) return FALSE;

    BOOL ok = TRUE;
    BOOL stopped = FALSE;
    pack.ReadDword();  // leading word, not used
    ok = !pack.IsFailed();
    while (ok) {
        DWORD fieldId = 0;
        ok = ReadSectionId(pack, fieldId);
        if (!ok || fieldId == 0) break;
        CMvField* field = GetField(fieldId);
        if (field == NULL) {
            // A section of an unknown field cannot be told apart from the
            // sound sections behind it: the reading stops here.
            stopped = TRUE;
            break;
        }
        int pathCount = pack.ReadInt();
        if (pack.IsFailed() || (pathCount > 0 && !Fits(pack, pathCount, kPathHeaderBytes))) {
            ok = FALSE;
            break;
        }
        if (pathCount <= 0) continue;
        field->m_seagullPaths.RemoveAll();
        field->m_seagullPaths.SetSize(pathCount);
        for (int p = 0; ok && p < pathCount; ++p) {
            CSeagullPathPoints& points = field->m_seagullPaths[p];
            int n = pack.ReadInt();
            int value = pack.ReadInt();
            if (pack.IsFailed() || (n > 0 && !Fits(pack, n, kPathPointBytes))) {
                ok = FALSE;
                break;
            }
            if (n <= 0) continue;
            points.SetSize((INT_PTR)n + 1);
            for (int k = 0; k < n; ++k) {
                CPosition3D& point = points[k];
                point.x = pack.ReadFloat();
                point.y = pack.ReadFloat();
                point.z = pack.ReadFloat();
                point.w = 1.0f;
            }
            points[n] = points[0];  // a closed loop
            points.m_value = value;
        }
    }
    while (ok && !stopped) {
        DWORD fieldId = 0;
        ok = ReadSectionId(pack, fieldId);
        if (!ok || fieldId == 0) break;
        CMvField* field = GetField(fieldId);
        if (field == NULL) break;
        int soundCount = pack.ReadInt();
        if (pack.IsFailed() || (soundCount > 0 && !Fits(pack, soundCount, kLifeSoundBytes))) {
            ok = FALSE;
            break;
        }
        if (soundCount <= 0) continue;
        field->m_lifeSounds.SetSize(soundCount);
        for (int s = 0; s < soundCount; ++s) {
            SLifeSound& sound = field->m_lifeSounds[s];
            sound.x = pack.ReadFloat();
            sound.y = pack.ReadFloat();
            sound.z = pack.ReadFloat();
            sound.value = pack.ReadInt();
        }
    }
    pack.Close();
    return ok ? TRUE : Fail(kSeagullFile, FALSE);
}

BOOL CMvMap::LoadTownMaps() {
    CMemPackDecodeFile pack;
    if (!OpenDataPack(kTownMapFile, pack)) return FALSE;

    int sectionCount = pack.ReadInt();
    BOOL ok = !pack.IsFailed();
    DWORD runningNumber = 1;
    for (int section = 0; ok && section < sectionCount; ++section) {
        DWORD townKey = 0;
        ok = ReadSectionId(pack, townKey);
        if (!ok || townKey == 0) break;
        CMvField* field = NULL;
        POSITION pos = m_fieldList.GetHeadPosition();
        while (pos != NULL && field == NULL) {
            CMvField* candidate = m_fieldList.GetNext(pos);
            if (candidate->m_kind == 1 && candidate->m_townKey == townKey) field = candidate;
        }
        int elementCount = pack.ReadInt();
        if (pack.IsFailed() || (elementCount > 0 && !Fits(pack, elementCount, kTownMapElementBytes))) {
            ok = FALSE;
            break;
        }
        if (elementCount <= 0) continue;
        if (field == NULL) {
            // No town field of that key: the section is passed over.
            pack.SkipBytes((size_t)elementCount * kTownMapElementBytes);
            continue;
        }
        field->m_townMap.RemoveAll();
        field->m_townMap.SetSize(elementCount);
        BOOL flagged = FALSE;
        for (int e = 0; ok && e < elementCount; ++e) {
            CMvTownMapElement& element = field->m_townMap[e];
            element.a = pack.ReadInt();
            element.x = pack.ReadInt();
            element.y = pack.ReadInt();
            int radius = pack.ReadInt();
            element.b = pack.ReadInt();
            element.c = pack.ReadInt();
            element.flag = pack.ReadByte();
            element.radius = (float)radius;
            ok = SquareAround(element.x, radius, element.left, element.right) &&
                 SquareAround(element.y, radius, element.top, element.bottom);
            if (element.flag != 0) flagged = TRUE;
        }
        if (!ok) {
            field->m_townMap.RemoveAll();
            break;
        }
        field->m_townMapNumber = flagged ? runningNumber++ : 0;
    }
    pack.Close();
    if (!ok) return Fail(kTownMapFile, FALSE);

    POSITION pos = m_fieldList.GetHeadPosition();
    while (pos != NULL) {
        CMvField* field = m_fieldList.GetNext(pos);
        if (field->m_kind == 3 || field->m_kind == 5) field->m_townMapNumber = field->m_townKey;
    }
    return TRUE;
}

BOOL CMvMap::LoadSeaGrids(int fileIndex) {
    CMemPackDecodeFile pack;
    if (!OpenDataPack(fileIndex, pack)) return FALSE;

    BOOL ok = TRUE;
    int n = pack.ReadInt();
    if (pack.IsFailed()) ok = FALSE;
    if (ok && n > 0) {
        if (!Fits(pack, n, kSeaIndexEntryBytes)) {
            ok = FALSE;
        } else {
            CArray<SReadSea, const SReadSea&> index;
            index.SetSize(n);
            for (int i = 0; i < n; ++i) index[i].fieldId = pack.ReadDword();
            for (int i = 0; i < n; ++i) {
                index[i].offset = pack.ReadDword();
                index[i].size = pack.ReadDword();
            }
            const size_t length = pack.GetLength();
            for (int i = 0; ok && i < n; ++i) {
                const SReadSea& entry = index[i];
                CMvField* field = GetField(entry.fieldId);
                if (field == NULL) continue;
                if ((ULONGLONG)entry.offset + entry.size > length ||
                    !field->m_seaGrid.Assign(pack.GetImage() + entry.offset, entry.size))
                    ok = FALSE;
            }
        }
    }
    pack.Close();
    ComputeOpenSeaCells();
    return ok ? TRUE : Fail(fileIndex, FALSE);
}

void CMvMap::ComputeOpenSeaCells() {
    POSITION pos = m_fieldList.GetHeadPosition();
    while (pos != NULL) {
        CMvField* field = m_fieldList.GetNext(pos);
        field->m_openSeaCells.RemoveAll();
        const CSeaGridBlock& grid = field->m_seaGrid;
        if (grid.IsEmpty()) continue;
        for (DWORD y = 0; y < grid.GetHeight(); ++y)
            for (DWORD x = 0; x < grid.GetWidth(); ++x)
                if (grid.GetCellWord(x, y, 0) == 0)
                    field->m_openSeaCells.Add(CPoint(grid.GetOriginX() + (int)x, grid.GetOriginY() + (int)y));
    }
}
