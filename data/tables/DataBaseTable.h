// The static game database: records keyed by a 32-bit id, read from table
// blocks (a u32 count, then the records field by field). Every count, text
// length and field is bounded by the block, so a damaged file fails the load
// with a reason instead of reading past its end.
#pragma once

#include <type_traits>

#include "data/mempack/MemPack.h"
#include "data/tables/EncodedText.h"

// Why a table block did not load.
enum ETableLoadFailure {
    kTableLoadOk = 0,
    kTableLoadZeroCount,      // the block's count is 0
    kTableLoadCountTooLarge,  // more records than the rest of the file could hold
    kTableLoadNoMemory,       // the record array could not be allocated
    kTableLoadTruncated,      // a field or text runs past the end of the file
    kTableLoadBadTextLength,  // a negative text length
};

// Reads the fields of one record in file order. Without a pack it only counts
// the bytes the fields take (texts as empty), which gives a record's smallest
// size in the file.
class CTableFieldReader {
public:
    explicit CTableFieldReader(CMemPack* pack) : m_pack(pack), m_measured(0), m_ordinal(0), m_failure(kTableLoadOk) {}

    // 1-based position of the record being read within its block.
    void BeginRecord(DWORD ordinal) { m_ordinal = ordinal; }
    DWORD Ordinal() const { return m_ordinal; }
    ETableLoadFailure Failure() const { return m_failure; }
    size_t Measured() const { return m_measured; }

    BOOL Field(BYTE& v) { return Scalar(v, 1, [this] { return m_pack->ReadByte(); }); }
    BOOL Field(signed char& v) { return Scalar(v, 1, [this] { return static_cast<signed char>(m_pack->ReadChar()); }); }
    BOOL Field(WORD& v) { return Scalar(v, 2, [this] { return m_pack->ReadWord(); }); }
    BOOL Field(short& v) { return Scalar(v, 2, [this] { return m_pack->ReadShort(); }); }
    BOOL Field(DWORD& v) { return Scalar(v, 4, [this] { return m_pack->ReadDword(); }); }
    BOOL Field(UINT& v) { return Scalar(v, 4, [this] { return static_cast<UINT>(m_pack->ReadDword()); }); }
    BOOL Field(int& v) { return Scalar(v, 4, [this] { return m_pack->ReadInt(); }); }
    BOOL Field(float& v) { return Scalar(v, 4, [this] { return m_pack->ReadFloat(); }); }
    // A signed 16-bit byte count, then that many encoded bytes.
    BOOL Field(CEncodedText& text);

    template <class T, size_t N>
    BOOL Field(T (&values)[N])
    {
        for (T& v : values) {
            if (!Field(v))
                return FALSE;
        }
        return TRUE;
    }

    // A group of fields held in a small structure with its own ReadFields.
    template <class T>
    auto Field(T& group) -> decltype(group.ReadFields(*this))
    {
        return group.ReadFields(*this);
    }

    template <class... T>
    BOOL Fields(T&... fields)
    {
        BOOL ok = TRUE;
        // Stops at the first failure: later fields are not read.
        (void)std::initializer_list<int>{ (ok = ok && Field(fields), 0)... };
        return ok;
    }

    // A one-byte id, widened without sign to the 32-bit key.
    BOOL ByteId(DWORD& id)
    {
        BYTE b = 0;
        if (!Field(b))
            return FALSE;
        id = b;
        return TRUE;
    }

    // A float stored multiplied by 100.
    BOOL Hundredths(float& v)
    {
        if (!Field(v))
            return FALSE;
        v /= 100.0f;
        return TRUE;
    }

    template <size_t N>
    BOOL Hundredths(float (&values)[N])
    {
        for (float& v : values) {
            if (!Hundredths(v))
                return FALSE;
        }
        return TRUE;
    }

    BOOL Fail(ETableLoadFailure failure)
    {
        if (m_failure == kTableLoadOk)
            m_failure = failure;
        return FALSE;
    }

private:
    template <class T, class F>
    BOOL Scalar(T& v, size_t bytes, F read)
    {
        if (m_pack == NULL) {
            m_measured += bytes;
            v = T();
            return TRUE;
        }
        const T value = static_cast<T>(read());
        if (m_pack->IsFailed())
            return Fail(kTableLoadTruncated);
        v = value;
        return TRUE;
    }

    CMemPack* m_pack;
    size_t m_measured;
    DWORD m_ordinal;
    ETableLoadFailure m_failure;
};

// The base of every record: id, name and description, then the kind's fields.
class CDataBaseObject {
public:
    CDataBaseObject() : m_id(0) {}
    virtual ~CDataBaseObject() {}

    DWORD GetId() const { return m_id; }
    // The texts, decoded on first use with the record id as the key.
    const CStringW& GetName() { return m_name.Get(m_id); }
    const CStringW& GetDescription() { return m_description.Get(m_id); }

    DWORD m_id;
    CEncodedText m_name;
    CEncodedText m_description;
};

typedef CMap<UINT, UINT, CDataBaseObject*, CDataBaseObject*> CDataRecordMap;

// The base of every table: a map from record id to record over the record
// array that Load allocated (the table owns the array).
class CDataBaseTableMap : public CDataRecordMap {
public:
    static constexpr UINT kHashTableSize = 17;
    static constexpr INT_PTR kBlockSize = 10;

    CDataBaseTableMap() : CDataRecordMap(kBlockSize), m_pRecords(NULL), m_failure(kTableLoadOk), m_failedRecord(0)
    {
        InitHashTable(kHashTableSize, FALSE);
    }
    virtual ~CDataBaseTableMap() {}

    // Reads one table block at the pack's cursor; nonzero on success. On
    // failure the table is left empty and GetLoadFailure says why.
    virtual BOOL Load(CMemPack& pack) = 0;
    virtual void Clear();

    CDataBaseObject* FindRecord(UINT id) const
    {
        CDataBaseObject* record = NULL;
        return Lookup(id, record) ? record : NULL;
    }
    BOOL HasRecordArray() const { return m_pRecords != NULL; }
    ETableLoadFailure GetLoadFailure() const { return m_failure; }
    // 1-based record of the block that failed (0 when the block head failed).
    DWORD GetFailedRecord() const { return m_failedRecord; }

protected:
    // Destroys the record array; records stay referenced by the map until the
    // caller empties it.
    virtual void DeleteRecords() = 0;

    CDataBaseObject* m_pRecords;
    ETableLoadFailure m_failure;
    DWORD m_failedRecord;
};

// A table of one record class. Records read themselves with
// BOOL Read(CTableFieldReader&).
template <class T>
class CDataBaseTableTemplate : public CDataBaseTableMap {
public:
    typedef T CRecord;

    ~CDataBaseTableTemplate() override { Clear(); }

    BOOL Load(CMemPack& pack) override;

    T* Find(UINT id) const { return static_cast<T*>(FindRecord(id)); }

    // Smallest number of bytes one record takes in a block.
    static size_t MinRecordBytes()
    {
        static const size_t bytes = [] {
            T probe;
            CTableFieldReader measure(NULL);
            probe.Read(measure);
            return measure.Measured() > 0 ? measure.Measured() : size_t(1);
        }();
        return bytes;
    }

protected:
    void DeleteRecords() override
    {
        delete[] static_cast<T*>(m_pRecords);
        m_pRecords = NULL;
    }

private:
    BOOL FailLoad(ETableLoadFailure failure, DWORD record)
    {
        Clear();
        m_failure = failure;
        m_failedRecord = record;
        return FALSE;
    }
};

template <class T>
BOOL CDataBaseTableTemplate<T>::Load(CMemPack& pack)
{
    Clear();
    m_failure = kTableLoadOk;
    m_failedRecord = 0;
    const DWORD count = pack.ReadDword();
    if (pack.IsFailed())
        return FailLoad(kTableLoadTruncated, 0);
    if (count == 0)
        return FailLoad(kTableLoadZeroCount, 0);
    if (count > pack.GetRemaining() / MinRecordBytes())
        return FailLoad(kTableLoadCountTooLarge, 0);
    T* records = new (std::nothrow) T[count];
    if (records == NULL)
        return FailLoad(kTableLoadNoMemory, 0);
    m_pRecords = records;
    CTableFieldReader reader(&pack);
    for (DWORD i = 0; i < count; ++i) {
        reader.BeginRecord(i + 1);
        if (!records[i].Read(reader) || pack.IsFailed()) {
            const ETableLoadFailure failure = reader.Failure() != kTableLoadOk ? reader.Failure() : kTableLoadTruncated;
            return FailLoad(failure, i + 1);
        }
        // A later record with the same id wins the key; both stay in the array.
        SetAt(records[i].m_id, &records[i]);
    }
    return TRUE;
}

// The combined index of the item-like records of several tables; owns none.
class CDataBaseItemTable : public CDataRecordMap {
public:
    CDataBaseItemTable() : CDataRecordMap(CDataBaseTableMap::kBlockSize)
    {
        InitHashTable(CDataBaseTableMap::kHashTableSize, FALSE);
    }

    // Enters every record of table under its id, replacing an earlier entry.
    void Merge(const CDataRecordMap& table);

    CDataBaseObject* FindRecord(UINT id) const
    {
        CDataBaseObject* record = NULL;
        return Lookup(id, record) ? record : NULL;
    }
};
