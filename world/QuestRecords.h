// Records of the player's quests, school quests and the ignore and
// united-world lists, as the game core keeps them. The quest reply handlers
// fill them; the quest windows show them.
#pragma once

#include "world/services/FeatureServices.h"

struct SQuestGoal {
    DWORD value1;
    DWORD value2;
    CStringW text1;
    CStringW text2;
    DWORD value3;
};

class CQuestProgressGnb {
public:
    CQuestProgressGnb() : m_value1(0), m_short1(0), m_value2(0), m_short2(0) {}
    virtual ~CQuestProgressGnb() {}

    DWORD m_value1;
    WORD m_short1;
    DWORD m_value2;
    WORD m_short2;
    CArray<int, int> m_values;
};

struct SQuestInfluences {
    DWORD values1[2];
    CInfluenceArray influences;
    DWORD values2[2];
};

class CQuestProgress {
public:
    CQuestProgress();
    virtual ~CQuestProgress() {}

    CStringW m_title;
    DWORD m_word;
    CList<CQuestInfoStep, const CQuestInfoStep&> m_steps;
    SQuestGoal m_goal;
    DWORD m_words[4];
    CQuestProgressGnb m_detail;
    DWORD m_words2[2];
    SQuestInfluences m_influences;
    WORD m_short;
    DWORD m_word2;
    CStringW m_secondText;
    // Counters.
    DWORD m_counter1;
    BYTE m_counter2;
    DWORD m_counter3;
    WORD m_counter4;
    DWORD m_counter5;
    WORD m_counter6;
    BYTE m_counter7;
    BYTE m_counter8;
    BYTE m_block1[16];
    DWORD m_between;
    BYTE m_block2[16];
    DWORD m_after;
};

class CSchoolQuestRecordInfo {
public:
    CSchoolQuestRecordInfo() : m_id(0) {}
    DWORD m_id;
    CStringW m_name;
    CQuestProgress m_progress;
};

class CSchoolQuestRecordArray : public CArray<CSchoolQuestRecordInfo*, CSchoolQuestRecordInfo*> {
public:
    ~CSchoolQuestRecordArray() { RemoveAllRecords(); }
    void RemoveAllRecords();
};

struct CIgnoreElement {
    CIgnoreElement() : id(0), value(0) {}
    DWORD id;
    DWORD value;
    CStringW name;
};

struct CUnitedWorld {
    CUnitedWorld() : id(0) {}
    DWORD id;
    CStringW name;
    CStringW text;
};
