// The wizard's first page: the nations the creation data offers, with the
// chosen nation's picture and description. Choosing a row writes the nation
// (and its starting skills) into the record and tells the wizard, which
// cross-fades its background.
#pragma once

#include "login/create/NewCharaChild.h"
#include "ui/command/SelectionList.h"

class CMvTextBox;

class CListCharaMekeNationItem : public CSelectListItem
{
public:
    enum { kRowWidth = 226, kLayer = 10, kIconImage = 1091, kIconNations = 12 };

    explicit CListCharaMekeNationItem(BYTE nation);
    void Render(const RECT* rowRect, CDrawPrimitiveLink* link) override;
    BYTE GetNation() const { return static_cast<BYTE>(GetItemId()); }
};

class CListCharaMekeNation : public CListBaseChild
{
    DECLARE_DYNAMIC(CListCharaMekeNation)

public:
    enum { kRowHeight = 16 };

    CListCharaMekeNation();
    // One row per nation, in order; the old rows go.
    void SetNations(const CList<BYTE>& nations);
    const CList<BYTE>& GetNations() const { return m_nations; }

private:
    CList<BYTE> m_nations;
};

class CNewCharaNationChild : public CNewCharaChild
{
    DECLARE_DYNAMIC(CNewCharaNationChild)

public:
    enum
    {
        kWindowId = 10101,
        kTextBoxId = 17010,
        kListId = 14000,
        kHeadingText = 310,
        kPictureMark = 0x80000000,
        kPictureStillSet = 11,
    };

    explicit CNewCharaNationChild(CCharaMakeParam* record);
    ~CNewCharaNationChild() override;

    BOOL Create(CDxWindow* parent) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void SelectionChanged();

    // The nation's name and description from the nation table; empty
    // without a record.
    static CStringW GetNationName(int nation);
    static CStringW GetNationDescription(int nation);
    // The still number of a nation's picture in set 11.
    static int GetPictureNumber(int nation);

    CListCharaMekeNation& GetList() { return m_list; }
    CMvTextBox& GetTextBox() { return *m_pTextBox; }

private:
    CListCharaMekeNation m_list;
    CList<BYTE> m_nations;
    CMvTextBox* m_pTextBox;
};
