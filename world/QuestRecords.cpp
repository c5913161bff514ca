#include "platform/pch.h"

#include "world/QuestRecords.h"

CQuestProgress::CQuestProgress()
    : m_word(0),
      m_steps(10),
      m_short(0),
      m_word2(0),
      m_counter1(0),
      m_counter2(0),
      m_counter3(0),
      m_counter4(0),
      m_counter5(0),
      m_counter6(0),
      m_counter7(0),
      m_counter8(0),
      m_between(0),
      m_after(0) {
    m_goal.value1 = m_goal.value2 = m_goal.value3 = 0;
    memset(m_words, 0, sizeof(m_words));
    memset(m_words2, 0, sizeof(m_words2));
    memset(m_influences.values1, 0, sizeof(m_influences.values1));
    memset(m_influences.values2, 0, sizeof(m_influences.values2));
    memset(m_block1, 0, sizeof(m_block1));
    memset(m_block2, 0, sizeof(m_block2));
}

void CSchoolQuestRecordArray::RemoveAllRecords() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
    RemoveAll();
}
