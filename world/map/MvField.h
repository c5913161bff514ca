// One field of the world map and the records that the field data files give
// it: town-map elements, seagull paths, life sounds and the sea grid.
#pragma once

#include "data/tables/EncodedText.h"
#include "world/services/AppServices.h"

// One element of a town map: a marked place with its bounding square.
struct CMvTownMapElement {
    int a;
    int x;
    int y;
    float radius;
    int left;
    int top;
    int right;
    int bottom;
    int b;
    int c;
    BYTE flag;
};
typedef CArray<CMvTownMapElement, const CMvTownMapElement&> CMvTownMapArray;

// One seagull path: a closed loop of points (the last equals the first).
class CSeagullPathPoints : public CArray<CPosition3D, const CPosition3D&> {
public:
    CSeagullPathPoints() : m_value(0) {}
    int m_value;
};
typedef CArray<CSeagullPathPoints, const CSeagullPathPoints&> CSeagullPathPointsArray;

// A looping ambient sound placed in a field.
struct SLifeSound {
    int value;
    float x;
    float y;
    float z;
};

// One entry of a sea grid file's index.
struct SReadSea {
    DWORD fieldId;
    DWORD offset;
    DWORD size;
};

// A field's sea grid block, kept as read: six header words (origin x, origin
// y, two words, width, height), then width x height cells of five words.
class CSeaGridBlock {
public:
    static const DWORD kHeaderBytes = 24;
    static const DWORD kCellBytes = 20;

    BOOL IsEmpty() const { return m_bytes.GetSize() == 0; }
    INT_PTR GetSize() const { return m_bytes.GetSize(); }
    const BYTE* GetData() const { return m_bytes.GetData(); }
    // Takes a copy of a block; FALSE (and empty) when its header or cells do
    // not fit in it.
    BOOL Assign(const BYTE* bytes, DWORD size);
    void Clear() { m_bytes.RemoveAll(); }

    int GetOriginX() const { return (int)Word(0); }
    int GetOriginY() const { return (int)Word(1); }
    DWORD GetWidth() const { return Word(4); }
    DWORD GetHeight() const { return Word(5); }
    // Word w (0 to 4) of cell (x, y); 0 outside the grid.
    DWORD GetCellWord(DWORD x, DWORD y, int w) const;

    // TRUE when the header's width x height cells fit in a block of that size
    // and the last cell's coordinates (origin + extent) fit in an int.
    static BOOL IsConsistent(const BYTE* bytes, DWORD size);

private:
    DWORD Word(int index) const;
    CByteArray m_bytes;
};

class CMvField {
public:
    CMvField();

    // The name of an instance field by its mode, else the field's own name as
    // far as it has been decoded.
    CStringW GetName(BYTE mode) const;
    // The field's own name, decoded on first use.
    const CStringW& GetDecodedName();

    DWORD GetKind() const { return m_kind; }
    DWORD GetTownId() const { return m_townId; }
    DWORD GetId() const { return m_fieldId; }

    CEncodedText m_name;
    DWORD m_kind;
    DWORD m_fieldId;
    DWORD m_word3;
    DWORD m_townId;
    DWORD m_bgm;
    DWORD m_bgmVolume;       // percent
    DWORD m_ambientPreset;
    DWORD m_ambient1;
    DWORD m_ambient2;
    DWORD m_words[2];
    CString m_text1;
    CString m_text2;
    CString m_text3;
    DWORD m_mapId;
    DWORD m_mapWord;
    BYTE m_flags;            // 1, 2 and 4 from the file
    BYTE m_townState;        // 7 until the server sets it
    BYTE m_fieldMode;
    DWORD m_events[4];
    DWORD m_nation1;
    DWORD m_nation2;
    DWORD m_eventValue;
    DWORD m_eventArgument;
    CStringW m_customName;
    DWORD m_townKey;
    int m_townMapWords[4];
    CMvTownMapArray m_townMap;
    DWORD m_townMapNumber;
    CSeaGridBlock m_seaGrid;
    CArray<CPoint, const CPoint&> m_openSeaCells;
    CSeagullPathPointsArray m_seagullPaths;
    CArray<SLifeSound, const SLifeSound&> m_lifeSounds;
};

// One record of an instance table of the field file.
struct CMvFieldInstance {
    DWORD key;
    CString text2;
    CString text3;
    DWORD mapId;
    DWORD mapWord;
};

// Per-field scene settings (-1 = not set).
struct CMvFieldCustom {
    DWORD fieldId;
    int settings[5];
};

typedef CMap<int, int, CMvField*, CMvField*> CMvFieldMap;
typedef CTypedPtrList<CPtrList, CMvField*> CMvFieldList;
typedef CMap<int, int, CMvFieldInstance*, CMvFieldInstance*> CMvFieldInstanceMap;
typedef CMap<int, int, CMvFieldCustom*, CMvFieldCustom*> CMvFieldCustomMap;
