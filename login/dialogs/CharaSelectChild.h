// The selection panel of the character selection window: the list of the
// account's characters and five command buttons. It keeps the remembered
// character of the login settings in step with the list's selection and
// turns presses into numbered commands for the dialog (0 quit, 1 world
// selection, 2 enter, 3 create, 4 delete, 5 selection changed, 6 rename
// first). Also the list's rows and the particulars box beside the figure.
#pragma once

#include "login/dialogs/StartupWindow.h"
#include "protocol/objects/LoginObjects.h"
#include "ui/command/SelectionList.h"

class CMvField;

// The list record's fields by what they mean to character selection (the
// wire gives them letters).
struct SCharaListFields
{
    enum : DWORD { kRenameFlag = 0x80000000 };

    static int ClassValue(const CGameCharacterInfo& c) { return c.GetByteH(); }
    // A class value above 3 marks an extra class.
    static BOOL IsExtraClass(int classValue) { return classValue > 3; }
    static DWORD World(const CGameCharacterInfo& c) { return c.GetValueX(); }
    static DWORD LocationField(const CGameCharacterInfo& c) { return c.GetValueJ(); }
    static const CStringW& WorldName(const CGameCharacterInfo& c) { return c.GetText(); }
    static BYTE Nation(const CGameCharacterInfo& c) { return c.GetLookByte(0); }
    static BYTE Job(const CGameCharacterInfo& c) { return c.GetLookByte(1); }
    static DWORD SecondField(const CGameCharacterInfo& c) { return c.GetValueK(); }
    static BYTE StatusKind(const CGameCharacterInfo& c) { return c.GetByteL(); }
    static DWORD Flags(const CGameCharacterInfo& c) { return c.GetValueM(); }
    static WORD FirstNumber(const CGameCharacterInfo& c) { return c.GetWordN(); }
    static WORD SecondNumber(const CGameCharacterInfo& c) { return c.GetWordP(); }
    // The field of the application's field map, or NULL.
    static CMvField* FindField(DWORD fieldId);
};

class CCharaSelectListChildItem : public CSelectListItem
{
public:
    enum { kPrimNation = 0, kPrimName = 1, kPrimNationName = 2, kPrimExtraMark = 3, kPrimWorld = 4 };
    enum : DWORD { kWhite = 0xFFFFFFFF, kGrey = 0xFF909090 };

    explicit CCharaSelectListChildItem(const CGameCharacterInfo* chara);
    void Render(const RECT* rowRect, CDrawPrimitiveLink* link) override;
    const CGameCharacterInfo* GetCharacter() const { return m_pChara; }
    // Grey for an extra class while the list's value 4 is below 0.
    static DWORD GetRowColor(const CGameCharacterInfo* chara);

private:
    const CGameCharacterInfo* m_pChara;
};

class CCharaSelectListChild : public CListBaseChild
{
    DECLARE_DYNAMIC(CCharaSelectListChild)

public:
    enum { kRowHeight = 48, kRowWidth = 340 };

    CCharaSelectListChild();
    // Rows for a copy of the characters; the scroll positions are kept.
    void SetCharacters(const CGameCharacterInfoArray& characters);
    const CGameCharacterInfo* GetCharacter(int row) const;

private:
    CGameCharacterInfoArray m_characters;
};

// The particulars of one character; its bottom-right corner stays at the
// anchor. It never takes the mouse.
class CCharaSelectParamDialog : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CCharaSelectParamDialog)

public:
    CCharaSelectParamDialog();
    BOOL Create(int anchorX, int anchorY, UINT id, CDxWindow* parent);
    // NULL removes the lines and keeps the size and place.
    void SetCharacter(const CGameCharacterInfo* chara);
    BOOL IsMouseTarget(const POINT*) override { return FALSE; }
    void CreateFrameBrush() override {}

private:
    int m_nAnchorX;
    int m_nAnchorY;
};

class CCharaSelectChild : public CStartupWindow
{
    DECLARE_DYNAMIC(CCharaSelectChild)

public:
    enum ECommand {
        kCmdQuit = 0,
        kCmdWorldSelect = 1,
        kCmdEnter = 2,
        kCmdCreate = 3,
        kCmdDelete = 4,
        kCmdSelChange = 5,
        kCmdRenameFirst = 6,
    };
    enum {
        kQuitId = 12000,
        kWorldSelectId = 12001,
        kEnterId = 12002,
        kCreateId = 12003,
        kDeleteId = 12004,
        kListId = 14000,
        kIconTag = 0x10000000,
    };

    CCharaSelectChild();
    BOOL Create(UINT id, CDxWindow* parent);
    void UpdateButtons();
    BOOL IsSelectionPlayable() const;
    BOOL RequestRenameIfNeeded();

    void Update(DWORD elapsedMs) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    CCharaSelectListChild& GetList() { return m_list; }
    // The icons of the list values, in placing order (for the hover text).
    int GetIconCount() const { return m_nIcons; }

private:
    void SendToParent(UINT command);
    void TryEnter(BOOL needEnterButton);

    CCharaSelectListChild m_list;
    int m_nIcons;
};
