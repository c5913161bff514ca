// The wizard's second page: the body styles of the creation data side by
// side in the body choice view, where a click chooses one, and five pickers
// for part A type, part B, colour sets A and B and part A variant. The
// wizard's preview and every body of the view follow the choices.
#pragma once

#include "login/create/CharaBody.h"
#include "login/create/NewCharaChild.h"
#include "login/select/CharaMakeParam.h"
#include "ui/command/StyleSelectChild.h"

// The picker panel. Its buttons and its pickers report to the page at once
// under the panel's id: codes 0 to 2 for the bottom buttons, 5 after a
// picker changed the record.
class CAppearSelect : public CNewCharaChild
{
    DECLARE_DYNAMIC(CAppearSelect)

public:
    enum
    {
        kPanelId = 10091,
        kPickerCount = 5,
        kFirstPickerId = 14000,
        kChangedCode = 5,
        kBaseWidth = 334,
    };
    enum EPicker
    {
        kPickerPartAType = 0,
        kPickerPartB = 1,
        kPickerColorA = 2,
        kPickerColorB = 3,
        kPickerPartAVariant = 4,
    };

    explicit CAppearSelect(CCharaMakeParam* record);

    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void OnDestroy() override;
    void Update(DWORD) override {}

    CStyleSelectChild& GetPicker(int picker);
    // The cells of a picker, from the creation data.
    static CStyleParamLink BuildPickerCells(int picker);
    // A colour of the creation data as the colour picker draws it.
    static CStyleParam ColorCell(DWORD rgb) { return static_cast<CStyleParam>(0xFF000000 | rgb); }

private:
    CStyleSelectChild m_partAType;
    CStyleSelectChild m_partB;
    CColorSelectChild m_colorA;
    CColorSelectChild m_colorB;
    CStyleSelectChild m_partAVariant;
};

class CNewCharaAppearChild : public CNewCharaChild
{
    DECLARE_DYNAMIC(CNewCharaAppearChild)

public:
    enum
    {
        kWindowId = 10103,
        kBodyViewId = 10090,
    };

    explicit CNewCharaAppearChild(CCharaMakeParam* record);

    BOOL Create(CDxWindow* parent) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    // The record's part and colour choices go to every body record.
    void ShareChoices();

    CCharaBody& GetBodyView() { return m_bodyView; }
    CAppearSelect& GetPanel() { return m_panel; }
    CList<CCharaMakeParam>& GetBodyRecords() { return m_bodyRecords; }
    const CCharaMakeParam& GetSavedRecord() const { return m_saved; }

private:
    CCharaBody m_bodyView;
    CAppearSelect m_panel;
    CList<CCharaMakeParam> m_bodyRecords;
    CCharaMakeParam m_saved;
};
