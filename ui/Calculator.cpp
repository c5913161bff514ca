#include "platform/pch.h"

#include "ui/Calculator.h"

#include "data/SoundEffects.h"
#include "ui/ButtonBrush.h"
#include "ui/DrawPrimitive.h"
#include "ui/FigurePoly.h"
#include "ui/FlatTile.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CMvCalcWin, CMvBaseWindow)

namespace
{
struct SKeyRow
{
    UINT id;
    int image;
    int x, y, width, height;
};

// In the order they are made; the embedded form makes the first 13 only.
const SKeyRow kKeyRows[CMvCalcWin::kKeyCount] = {
    {12004, 1021, 0, 72, 48, 24},  {12005, 1063, 48, 72, 24, 24}, {12006, 1024, 0, 48, 24, 24},
    {12007, 1027, 24, 48, 24, 24}, {12008, 1030, 48, 48, 24, 24}, {12009, 1033, 0, 24, 24, 24},
    {12010, 1036, 24, 24, 24, 24}, {12011, 1039, 48, 24, 24, 24}, {12012, 1042, 0, 0, 24, 24},
    {12013, 1045, 24, 0, 24, 24},  {12014, 1048, 48, 0, 24, 24},  {12003, 1057, 76, 0, 56, 24},
    {12002, 1054, 76, 24, 56, 24}, {12001, 1051, 76, 48, 56, 24}, {12000, 1060, 76, 72, 56, 24},
};
const int kEmbeddedKeyCount = 13;

const POINT kFullKeypad = {16, 68};
const POINT kEmbeddedKeypad = {0, 44};
const UINT kKeyStyle = 0x100000;  // keys never take the keyboard focus
const UINT kBackgroundLayer = 3;
const UINT kFigureLayer = 4;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kInvalidColor = 0xFFFF8080;
const int kSeparatorImage = 1017;
const int kCoinImage = 696;
const WORD kCloseSound = 1537;

const UINT kCompactDigits = 7;
const UINT kCompactLimit = 1000000;
const UINT kDigits = 9;
const UINT kLimit = 1000000000;

// Embedded styles the calculator takes as a child window.
BOOL IsEmbeddedStyle(DWORD style) { return style == 0x60 || style == 0x10060 || style == 0x30060; }
}  // namespace

// ---------------------------------------------------------------------------
// SCalcParam

void SCalcParam::Set(UINT newValue, UINT newMaximum, UINT newMinimum, UINT newTag)
{
    SetAll(newValue, newMaximum, newMinimum, newMaximum, newTag);
}

void SCalcParam::SetValue(UINT newMaximum, UINT newMinimum, UINT newTag) { Set(0, newMaximum, newMinimum, newTag); }

void SCalcParam::SetAll(UINT newValue, UINT newMaximum, UINT newMinimum, UINT newExempt, UINT newTag)
{
    value = newValue;
    maximum = newMaximum;
    minimum = newMinimum > newMaximum ? newMaximum : newMinimum;
    exempt = newExempt;
    tag = newTag;
}

BOOL SCalcParam::IsValid(UINT candidate) const
{
    return (candidate >= minimum && candidate <= maximum) || candidate == exempt;
}

// ---------------------------------------------------------------------------
// CMvCalcWin

CMvCalcWin::CMvCalcWin() {}

CMvCalcWin::~CMvCalcWin() { DestroyWindow(); }

BOOL CMvCalcWin::Create(const POINT* position, UINT id, const SCalcParam* param, CDxWindow* parent)
{
    m_param = *param;
    const RECT rect = {position->x, position->y, position->x + kWidth, position->y + kHeight};
    return CMvBaseWindow::Create(&rect, kTopLevel, kTopLevelStyle, id, parent);
}

BOOL CMvCalcWin::CreateEx(const POINT* position, DWORD style, UINT id, const SCalcParam* param, CDxWindow* parent)
{
    m_param = *param;
    const RECT rect = {position->x, position->y, position->x + kWidth, position->y + kHeight};
    return CMvBaseWindow::Create(&rect, IsEmbeddedStyle(style) ? kChild : kTopLevel, style, id, parent);
}

CTextureButton* CMvCalcWin::GetKey(UINT id)
{
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeyRows[i].id == id)
            return m_keys[i].IsCreated() ? &m_keys[i] : NULL;
    return NULL;
}

void CMvCalcWin::DisableKeys()
{
    for (CTextureButton& key : m_keys)
        if (key.IsCreated())
            key.EnableWindow(FALSE);
}

UINT CMvCalcWin::DigitLimit() const { return IsCompact() ? kCompactDigits : kDigits; }
UINT CMvCalcWin::ValueLimit() const { return IsCompact() ? kCompactLimit : kLimit; }

BOOL CMvCalcWin::HasOwner() const
{
    return m_pParent != NULL && m_pParent != CDxWindowManager::GetDesktopRoot();
}

void CMvCalcWin::Notify(UINT code)
{
    if (HasOwner())
        m_pParent->PostCommand(m_nId, code, m_param.tag);
}

void CMvCalcWin::SetValueAndShow(UINT value)
{
    m_param.value = value;
    UpdateDisplay();
}

void CMvCalcWin::OnCreate()
{
    CMvBaseWindow::OnCreate();
    POINT keypad;
    CreateBackground(&keypad);
    CreateKeys(keypad);
    CreateRange();
    UpdateDisplay();
}

void CMvCalcWin::CreateBackground(POINT* keypad)
{
    CMvDrawLink* link = m_pClientLink;
    *keypad = IsEmbedded() ? kEmbeddedKeypad : kFullKeypad;
    if (link == NULL)
        return;
    if (!IsEmbedded()) {
        link->AddSprite(1018, 0, 0, kBackgroundLayer, kWhite);
        CSprite* middle = link->AddSprite(1019, 0, 64, kBackgroundLayer, kWhite);
        middle->SetImageRect(1019, 0, 64, kWidth, 116 - 64, kWhite);
        middle->SetScaled(TRUE);
        link->AddSprite(1020, 0, 116, kBackgroundLayer, kWhite);
    } else if (IsCompact()) {
        const RECT box = {0, 0, 82, 24};
        link->AddWindowBrushRect(1, &box, 0, kWhite, 0)->SetAutoSize(FALSE);
        link->AddSprite(697, 84, 4, kBackgroundLayer, kWhite);
        for (int x = 88; x <= 104; x += 8)
            link->AddSprite(686, x, 4, kBackgroundLayer, kWhite);
        link->AddSprite(kCoinImage, 116, 4, kBackgroundLayer, kWhite);
    } else {
        const RECT box = {0, 0, 132, 24};
        link->AddWindowBrushRect(1, &box, kBackgroundLayer, kWhite, 0)->SetAutoSize(FALSE);
    }
}

void CMvCalcWin::CreateKeys(const POINT& keypad)
{
    const int count = IsEmbedded() ? kEmbeddedKeyCount : kKeyCount;
    for (int i = 0; i < count; ++i) {
        const SKeyRow& row = kKeyRows[i];
        const RECT rect = {keypad.x + row.x, keypad.y + row.y, keypad.x + row.x + row.width,
                           keypad.y + row.y + row.height};
        // Faces: normal, pressed, hover, disabled, highlighted.
        const SButtonImages faces = {{row.image, row.image + 1, row.image + 2, row.image, row.image}};
        m_keys[i].Create(&rect, kKeyStyle, row.id, this, &faces);
        m_keys[i].ShowWindow(0);
    }
}

void CMvCalcWin::CreateRange()
{
    CMvDrawLink* link = m_pClientLink;
    if (link == NULL)
        return;
    const int right = !IsEmbedded() ? 142 : IsCompact() ? 80 : 130;
    const int y = !IsEmbedded() ? 56 : 40;
    CGold6Poly* maximum = link->AddSmallGoldNumber(static_cast<int>(m_param.maximum), right, y, kFigureLayer, kWhite);
    const int left = maximum->GetContentRect().left;
    link->AddSprite(kSeparatorImage, left - 12, y - 12, kFigureLayer, kWhite);
    link->AddSmallGoldNumber(static_cast<int>(m_param.minimum), left - 12, y, kFigureLayer, kWhite);
}

void CMvCalcWin::UpdateDisplay()
{
    CMvDrawLink* link = m_pClientLink;
    const BOOL valid = m_param.IsValid(m_param.value);
    if (link != NULL) {
        link->RemoveById(kValueTag, TRUE);
        const DWORD color = valid ? kWhite : kInvalidColor;
        POINT at = {140, 36};
        if (IsCompact()) {
            at.x = 78, at.y = 20;
        } else if (IsEmbedded() && (m_dwStyle & kStyleCompact) == kStyleWideIcon) {
            at.x = 112, at.y = 20;
            link->AddSprite(kCoinImage, 112, 4, kFigureLayer, color)->SetId(kValueTag);
        } else if (IsEmbedded()) {
            at.x = 128, at.y = 20;
        }
        link->AddGoldNumber(static_cast<int>(m_param.value), at, kFigureLayer, color)->SetId(kValueTag);
    }
    if (CTextureButton* decide = GetKey(kKeyDecide))
        decide->EnableWindow(valid);
    if (HasOwner())
        Notify(kNoticeChanged);
}

void CMvCalcWin::AddDigit(UINT digit)
{
    const UINT value = m_param.value;
    if (value == 0 && digit != 0) {
        SetValueAndShow(digit);
        return;
    }
    const UINT64 next = static_cast<UINT64>(value) * 10 + digit;
    if (CNumPoly::CountDigits(value) <= DigitLimit() - 1 && next <= ValueLimit())
        m_param.value = static_cast<UINT>(next);
    UpdateDisplay();
}

void CMvCalcWin::AddDoubleZero()
{
    const UINT value = m_param.value;
    const UINT digits = CNumPoly::CountDigits(value);
    if (value == 0 || digits >= DigitLimit())
        return;
    UINT64 next = value;
    if (digits == DigitLimit() - 1)
        next = static_cast<UINT64>(value) * 10;
    else
        next = static_cast<UINT64>(value) * 100;
    if (next > ValueLimit())
        return;
    SetValueAndShow(static_cast<UINT>(next));
}

void CMvCalcWin::Backspace()
{
    // "%d" of the value one character long: a single digit.
    const int shown = static_cast<int>(m_param.value);
    SetValueAndShow(shown >= 0 && shown <= 9 ? 0 : m_param.value / 10);
}

void CMvCalcWin::Decide()
{
    CTextureButton* decide = GetKey(kKeyDecide);
    if (decide == NULL || !decide->IsEnabled()) {
        if (IsEmbedded() && HasOwner())
            Notify(kNoticeEnter);
        return;
    }
    if (!HasOwner())
        return;
    Notify(kNoticeDecided);
    if (!IsEmbedded())
        ShowWindow(1);
}

BOOL CMvCalcWin::Close(int playSound)
{
    if (playSound)
        PlaySoundEffect(kCloseSound, 0);
    if (HasOwner()) {
        Notify(kNoticeClosed);
        if (!IsEmbedded())
            ShowWindow(1);
    }
    return TRUE;
}

void CMvCalcWin::OnCommand(UINT id, UINT, UINT)
{
    switch (id) {
    case kKeyDecide:
        Decide();
        break;
    case kKeyCancel:
        Close(FALSE);
        break;
    case kKeyBack:
        Backspace();
        break;
    case kKeyMaximum:
        SetValueAndShow(m_param.maximum);
        break;
    case kKey0:
        AddDigit(0);
        break;
    case kKeyDoubleZero:
        AddDoubleZero();
        break;
    default:
        if (id >= kKey1 && id <= kKey9)
            AddDigit(id - kKey1 + 1);
        break;
    }
}

BOOL CMvCalcWin::OnChar(UINT, UINT, UINT) { return TRUE; }
BOOL CMvCalcWin::OnSysChar(UINT, UINT, UINT) { return TRUE; }

BOOL CMvCalcWin::OnKeyDown(UINT vk, UINT, UINT)
{
    if (vk == VK_BACK)
        Backspace();
    else if (vk == VK_RETURN)
        Decide();
    else if (vk == VK_INSERT || vk == VK_ADD)
        SetValueAndShow(m_param.maximum);
    else if (vk == VK_DELETE || vk == VK_SUBTRACT)
        SetValueAndShow(0);
    else if (vk >= '0' && vk <= '9')
        AddDigit(vk - '0');
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        AddDigit(vk - VK_NUMPAD0);
    else
        return FALSE;
    return TRUE;
}
