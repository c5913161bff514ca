// Readers of the character-making data: the block the server sends in its
// reply to the creation-data request, describing the nations, jobs, skills,
// styles, colours, equipment and places a new character may be made from.
//
// The block is little-endian. It opens with a directory of 24 u16 offsets,
// one per section; each section is a count byte and that many fixed-size
// entries (a single-value section is its count byte and the value). The block
// comes from the server unchecked, so every reader here takes its length:
// an offset, count byte or entry outside the block is never read. A section
// whose offset or count byte lies outside the block has no entries, and of a
// section whose count runs past the end only the whole entries inside the
// block are read.
//
// Every reader copies the entries it selects, whole and in block order, to
// the caller's output area and returns how many it wrote (0 to 255). The
// output area must hold the section's largest count: kCharaMakeMaxEntries
// entries of the section's size.
#pragma once

enum ECharaMakeSection
{
    CHARA_MAKE_NATIONS = 0,       // u8 nation
    CHARA_MAKE_JOBS = 1,          // u8 job
    CHARA_MAKE_JOB_VALUES = 2,    // u16 job, u16 index, u16 value
    CHARA_MAKE_NATION_SKILLS = 3, // u16 nation, u16 skill id, u16 level
    CHARA_MAKE_JOB_SKILLS = 4,    // u16 job, u16 skill id, u16 level
    CHARA_MAKE_STYLES = 10,       // u8 body type, u8 body model
    CHARA_MAKE_PART_B = 11,       // u8 body model, u8 part B id
    CHARA_MAKE_PART_A_TYPES = 12, // u8 part A type
    CHARA_MAKE_PART_A_VARIANTS = 13, // u8 body type, u8 variant
    CHARA_MAKE_COLORS_A = 14,     // u32 colour 1, u32 colour 2
    CHARA_MAKE_COLORS_B = 15,
    CHARA_MAKE_EQUIP_1 = 16,      // u8 job, u8 body type, u32 item id (16 to 19)
    CHARA_MAKE_FIXED_ITEM = 22,   // single value: u32 item id
    CHARA_MAKE_PLACES = 23,       // i32 place, f32 x, y, z, f32 dx, dy, dz
};

const int kCharaMakeSectionCount = 24;
const int kCharaMakeDirectoryBytes = 2 * kCharaMakeSectionCount;
const int kCharaMakeMaxEntries = 255;
const int kCharaMakeEquipSectionCount = 4;

// Entry sizes of the sections the client reads.
const int kCharaMakeByteEntryBytes = 1;      // sections 0, 1, 12
const int kCharaMakePairEntryBytes = 2;      // sections 10, 11, 13
const int kCharaMakeWordTripleBytes = 6;     // sections 2, 3, 4
const int kCharaMakeColorEntryBytes = 8;     // sections 14, 15
const int kCharaMakeEquipEntryBytes = 6;     // sections 16 to 19
const int kCharaMakePlaceEntryBytes = 28;    // section 23

// Where the section's entries start and how many whole entries of entryBytes
// lie inside the block; 0 (and *entries NULL) for a section outside it.
int LocateCharaMakeSection(const BYTE* record, int size, int section, int entryBytes, const BYTE** entries);

// Every entry of a section, copied as it stands.
int GetCharaMakeEntries(const BYTE* record, int size, BYTE* out, int section, int entryBytes);
// The u32 of a single-value section; FALSE (value 0) when it lies outside the block.
BOOL GetCharaMakeValue(const BYTE* record, int size, int section, DWORD& value);

// Section 2 entries of a job; all 16 bits of the key take part.
int GetJobValueEntries(const BYTE* record, int size, BYTE* out, WORD jobId);
// Section 3 entries of a nation; all 16 bits of the key take part.
int GetNationSkillEntries(const BYTE* record, int size, BYTE* out, WORD nationId);
// Section 4 entries of a job; all 16 bits of the key take part.
int GetJobSkillEntries(const BYTE* record, int size, BYTE* out, WORD jobId);

// Sections 11 and 13: the entries whose key byte equals the key.
int GetStyleParam1Entries(const BYTE* record, int size, BYTE* out, BYTE key);
int GetStyleParam3Entries(const BYTE* record, int size, BYTE* out, BYTE key);

// Sections 14 and 15: every colour entry.
int GetColor1Entries(const BYTE* record, int size, BYTE* out);
int GetColor2Entries(const BYTE* record, int size, BYTE* out);

// Six-byte entries of a section whose byte 0 equals key A and byte 1 key B.
// Only the low byte of a wider key takes part (job 257 selects job 1's).
int GetKeyPairEntries(const BYTE* record, int size, BYTE* out, int section, int keyA, int keyB);
int GetEquip1Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB);
int GetEquip2Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB);
int GetEquip3Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB);
int GetEquip4Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB);

// The shapes the creation code hands to one list builder.
typedef int (*PFNCharaMakeColorReader)(const BYTE* record, int size, BYTE* out);
typedef int (*PFNCharaMakeStyleParamReader)(const BYTE* record, int size, BYTE* out, BYTE key);
typedef int (*PFNCharaMakeEquipReader)(const BYTE* record, int size, BYTE* out, int keyA, int keyB);

// Little-endian fields of a copied entry.
inline WORD CharaMakeWordAt(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
inline DWORD CharaMakeDwordAt(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
