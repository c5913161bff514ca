#include <gtest/gtest.h>

// The Wine locale the tests run in gives the game's ANSI code page.
TEST(AfxCore, AnsiCodePageIsKorean) {
    EXPECT_EQ(949u, GetACP());
    EXPECT_EQ(949u, AfxGetCodePage());
}

class CAnimal : public CObject {
    DECLARE_DYNAMIC(CAnimal)
};
class CDog : public CAnimal {
    DECLARE_DYNCREATE(CDog)
public:
    int m_nBarks = 3;
};
class CStone : public CObject {
    DECLARE_DYNAMIC(CStone)
};

IMPLEMENT_DYNAMIC(CAnimal, CObject)
IMPLEMENT_DYNCREATE(CDog, CAnimal)
IMPLEMENT_DYNAMIC(CStone, CObject)

TEST(AfxCore, RunTimeClassCreatesByNameAndChecksDowncasts) {
    CRuntimeClass* pClass = CRuntimeClass::FromName("CDog");
    ASSERT_EQ(RUNTIME_CLASS(CDog), pClass);
    EXPECT_EQ(NULL, CRuntimeClass::FromName("CCat"));
    EXPECT_EQ(RUNTIME_CLASS(CDog), CRuntimeClass::FromName(L"CDog"));
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CAnimal)));
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CAnimal)->IsDerivedFrom(RUNTIME_CLASS(CDog)));
    EXPECT_EQ(NULL, RUNTIME_CLASS(CAnimal)->CreateObject());  // not DYNCREATE

    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(nullptr, pObject);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_FALSE(pObject->IsKindOf(RUNTIME_CLASS(CStone)));
    CDog* pDog = DYNAMIC_DOWNCAST(CDog, pObject);
    ASSERT_NE(nullptr, pDog);
    EXPECT_EQ(3, pDog->m_nBarks);
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CStone, pObject));
    EXPECT_STREQ("CDog", pObject->GetRuntimeClass()->m_lpszClassName);
    delete pObject;
}

TEST(AfxCore, RectFollowsTheSystemRules) {
    CRect a(0, 0, 10, 10), b(5, 5, 20, 15), r;
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    EXPECT_EQ(CRect(5, 5, 10, 10), r);
    EXPECT_FALSE(r.IntersectRect(&a, CRect(10, 0, 20, 10)));  // touching edges do not overlap
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_TRUE(r.UnionRect(&a, &b));
    EXPECT_EQ(CRect(0, 0, 20, 15), r);
    EXPECT_TRUE(r.UnionRect(&a, CRect(3, 3, 3, 9)));  // an empty rectangle adds nothing
    EXPECT_EQ(a, r);
    EXPECT_TRUE(a.PtInRect(CPoint(0, 9)));
    EXPECT_FALSE(a.PtInRect(CPoint(10, 5)));
    CRect c(1, 2, 5, 8);
    c.OffsetRect(1, 1);
    c.InflateRect(1, 2);
    EXPECT_EQ(CRect(1, 1, 7, 11), c);
    EXPECT_EQ(CPoint(4, 6), c.CenterPoint());
    EXPECT_EQ(6, c.Width());
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_EQ(CPoint(-3, 4), CPoint(MAKELPARAM((WORD)-3, 4)));
}
