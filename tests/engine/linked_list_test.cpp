#include <gtest/gtest.h>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/resources/ResourceManager.h"
#include "engine/shader/VSModules.h"

TEST(LinkedListItem, InsertBeforeTailAppendsAndRemoveUnlinks)
{
    CLinkedListItem head, tail, a, b, c;
    CLinkedListItem::LinkSentinels(&head, &tail);
    EXPECT_EQ(&head, tail.InsertBefore(&a));
    EXPECT_EQ(&a, tail.InsertBefore(&b));
    a.InsertAfter(&c);  // head a c b tail
    EXPECT_EQ(&a, head.m_pNext);
    EXPECT_EQ(&c, a.m_pNext);
    EXPECT_EQ(&b, c.m_pNext);
    EXPECT_EQ(&tail, b.m_pNext);
    c.Remove();
    EXPECT_EQ(NULL, c.m_pPrev);
    EXPECT_EQ(NULL, c.m_pNext);
    EXPECT_EQ(&b, a.m_pNext);
    EXPECT_EQ(&a, b.m_pPrev);
}
