// The numeric keypad with which the player enters a quantity. A command
// window fills an SCalcParam with the allowed range and creates the
// calculator either as a small top-level window with decide and cancel keys
// (the full form) or as a child in its own layout (the embedded form, compact
// or wide). The number turns red outside the range; the parent hears of every
// change and of the decision by notifications carrying the record's tag and
// reads the number with GetValue.
#pragma once

#include "ui/ButtonSubclasses.h"
#include "ui/MvBaseWindow.h"

// Compared as unsigned; the minimum is never above the maximum.
struct SCalcParam
{
    UINT value;
    UINT maximum;
    UINT minimum;
    UINT exempt;  // accepted even outside the range
    UINT tag;     // the parameter of every notification

    SCalcParam() : value(0), maximum(0), minimum(0), exempt(0), tag(0) {}
    void Set(UINT value, UINT maximum, UINT minimum, UINT tag);
    void SetValue(UINT maximum, UINT minimum, UINT tag);
    void SetAll(UINT value, UINT maximum, UINT minimum, UINT exempt, UINT tag);
    BOOL IsValid(UINT candidate) const;
};

class CMvCalcWin : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CMvCalcWin)

public:
    enum ENotice { kNoticeDecided = 0, kNoticeClosed = 1, kNoticeChanged = 2, kNoticeEnter = 3 };
    enum EKeyId
    {
        kKeyDecide = 12000,
        kKeyCancel = 12001,
        kKeyBack = 12002,
        kKeyMaximum = 12003,
        kKey0 = 12004,
        kKeyDoubleZero = 12005,
        kKey1 = 12006,
        kKey9 = 12014,
        kKeyCount = 15,
    };
    enum EStyle
    {
        kStyleWideIcon = 0x10000,
        kStyleCompact = 0x30000,  // both bits
        kEmbeddedStyle = 0x60,
    };
    enum { kWidth = 160, kHeight = 180, kTopLevelStyle = 0xD8 };
    // The tag of the primitives the shown value is rebuilt from.
    static const DWORD kValueTag = 0x80000000;

    CMvCalcWin();
    ~CMvCalcWin() override;

    BOOL Create(const POINT* position, UINT id, const SCalcParam* param, CDxWindow* parent);
    // A child when the style is exactly 0x60, 0x10060 or 0x30060.
    BOOL CreateEx(const POINT* position, DWORD style, UINT id, const SCalcParam* param, CDxWindow* parent);
    UINT GetValue() const { return m_param.value; }
    void DisableKeys();
    BOOL IsEmbedded() const { return IsChild(); }
    BOOL IsCompact() const { return IsEmbedded() && (m_dwStyle & kStyleCompact) == kStyleCompact; }
    CTextureButton* GetKey(UINT id);

    void AddDigit(UINT digit);
    void AddDoubleZero();
    void Backspace();
    void Decide();
    void UpdateDisplay();

    BOOL OnChar(UINT ch, UINT repeat, UINT flags) override;
    BOOL OnSysChar(UINT ch, UINT repeat, UINT flags) override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL Close(int playSound) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void CreateFrameBrush() override {}
    void ShowFocusCursor() override {}

private:
    UINT DigitLimit() const;
    UINT ValueLimit() const;
    BOOL HasOwner() const;
    void Notify(UINT code);
    void SetValueAndShow(UINT value);
    void CreateBackground(POINT* keypad);
    void CreateKeys(const POINT& keypad);
    void CreateRange();

    CTextureButton m_keys[kKeyCount];
    SCalcParam m_param;
};
