// The game's modal boxes: a framed window sized to its text with no button
// (a notice any click or key dismisses), one button (a confirmation) or two
// (yes and no). The window-tree boxes tell their owner the answer by posting
// (id, 0) for yes or OK and (id, 1) for no or closed, and the owner destroys
// them; the scene boxes, for scenes without an owning game window, destroy
// themselves and call a plain callback instead.
#pragma once

#include "ui/ButtonSubclasses.h"
#include "ui/MvBaseWindow.h"

// A scene box closed: the context given to Create.
typedef void (*PFN_SCENE_BOX_CLOSED)(void* context);
// A scene question answered: TRUE for yes.
typedef void (*PFN_SCENE_BOX_ANSWER)(BOOL yes, void* context);

class CMessageWindow : public CMvBaseWindow
{
public:
    enum
    {
        kStyle = kStyleModal | kStyleFocusable | kStyleClosable | kStyleBorder,  // 0xD8
        kBorder = 8,
        kMinTextWidth = 96,
        kMargin = 32,          // both borders and 16 of margin
        kTextTop = 8,
        kTextLineGap = 4,
        kDefaultWrapWidth = 240,
        kDefaultFrameStyle = 8,
        kButtonRowHeight = 24,
        kLegacyButtonRowHeight = 48,
        kOkButtonId = 12000,
        kNoButtonId = 12000,
        kYesButtonId = 12001,
        kConfirmSound = 1536,
        kCloseSound = 1537,
        kButtonCount = 3,
    };

    CMessageWindow();
    ~CMessageWindow() override;

    BOOL Create(UINT id, CDxWindow* parent, LPCWSTR text);
    using CDxWindow::Create;

    virtual void SetMessage2(LPCWSTR text, LPCWSTR subText);
    virtual void SetMessage(LPCWSTR text);
    virtual void SetSubTextColor(DWORD argb) { m_subTextColor = argb; }

    // The rectangle the texts need at {0, 0}, without a button row.
    RECT* CalcWindowRect(RECT* out) const;
    int SetFrameStyle(int style) { return m_frameStyle = style; }
    int SetWrapWidth(int width) { return m_wrapWidth = width; }

    const CStringW& GetText() const { return m_text; }
    const RECT& GetTextRect() const { return m_textRect; }
    const CStringW& GetSubText() const { return m_subText; }
    const RECT& GetSubTextRect() const { return m_subTextRect; }
    BOOL HasSubText() const { return m_hasSubText; }
    DWORD GetSubTextColor() const { return m_subTextColor; }
    int GetFrameStyle() const { return m_frameStyle; }
    CTextureCacheButton* GetButton(int index) { return &m_buttons[index]; }

    const SDxFrame* GetFrame() override;
    BOOL OnLButtonDblClk(UINT flags, const POINT* pt) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnRButtonDblClk(UINT flags, const POINT* pt) override;
    BOOL OnRButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL OnSysKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;
    void OnCreate() override;
    void CreateFrameBrush() override;

protected:
    // Sizes the box (the row added by rowHeight, then widened to minWidth),
    // centres it on the parent and creates it with style.
    BOOL CreateSized(UINT id, CDxWindow* parent, LPCWSTR text, int rowHeight, int minWidth, DWORD style);
    // The button row's height in this window's style variant.
    int GetButtonRowHeight();
    // A button of the row: its images from the base image, created and shown.
    BOOL CreateRowButton(int index, const RECT* rect, UINT id, int baseImage);
    SIZE GetRowButtonSize(int baseImage);
    // Any press or key of a box without buttons closes it.
    BOOL CloseIfButtonless();
    // The answer to the owner: (id, code), when the box has an owner.
    void NotifyOwner(UINT code);
    void BreakText(CStringW& out, RECT* rect, LPCWSTR text, int wrapWidth) const;

    CStringW m_text;
    RECT m_textRect;
    int m_frameStyle;
    int m_wrapWidth;
    CTextureCacheButton m_buttons[kButtonCount];
    CStringW m_subText;
    RECT m_subTextRect;
    int m_subWrapWidth;
    BOOL m_hasSubText;
    DWORD m_subTextColor;
};

class CConfirmWindow : public CMessageWindow
{
public:
    CConfirmWindow() : m_mode(0) {}

    // mode 0..2 picks the button image; any other value is 2.
    BOOL Create(UINT id, CDxWindow* parent, LPCWSTR text, int mode);
    using CMessageWindow::Create;
    int GetMode() const { return m_mode; }

    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;

protected:
    int m_mode;
};

class CYesNoWindow : public CMessageWindow
{
public:
    CYesNoWindow() : m_defaultButton(0) {}

    BOOL Create(UINT id, CDxWindow* parent, LPCWSTR text, int defaultButton);
    using CMessageWindow::Create;
    BOOL CreateWithSubText(UINT id, CDxWindow* parent, LPCWSTR text, LPCWSTR subText, DWORD subTextColor,
                           int defaultButton);
    void SetDefaultButton(int button) { m_defaultButton = button; }
    int GetDefaultButton() const { return m_defaultButton; }

    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void CreateFrameBrush() override;

protected:
    enum { kMinWidth = 136 };

    // Creates the box sized for a button row and at least kMinWidth wide.
    BOOL CreateWithRow(UINT id, CDxWindow* parent, LPCWSTR text);

    int m_defaultButton;
};

class CYesWindow : public CYesNoWindow
{
public:
    BOOL Create(UINT id, CDxWindow* parent, LPCWSTR text);
    using CYesNoWindow::Create;

    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
};

class CMessageSceneWindow : public CMessageWindow
{
public:
    enum { kWindowId = 10085 };

    CMessageSceneWindow() : m_callback(NULL), m_context(NULL) {}

    BOOL Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_CLOSED callback, void* context);
    using CMessageWindow::Create;

    BOOL OnLButtonDblClk(UINT flags, const POINT* pt) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnRButtonDblClk(UINT flags, const POINT* pt) override;
    BOOL OnRButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL OnSysKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;

protected:
    void DestroyAndCall();

    PFN_SCENE_BOX_CLOSED m_callback;
    void* m_context;
};

class CConfirmSceneWindow : public CConfirmWindow
{
public:
    enum { kWindowId = 10086 };

    CConfirmSceneWindow() : m_callback(NULL), m_context(NULL) {}

    BOOL Create(CDxWindow* parent, LPCWSTR text, int mode, PFN_SCENE_BOX_CLOSED callback, void* context);
    using CConfirmWindow::Create;

    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;
    void OnCommand(UINT id, UINT code, UINT param) override;

protected:
    void DestroyAndCall();

    PFN_SCENE_BOX_CLOSED m_callback;
    void* m_context;
};

class CErrorSceneWindow : public CConfirmSceneWindow
{
public:
    enum
    {
        kWindowId = 10087,
        kStyle = CMessageWindow::kStyle | kStyleTopmost | kStyleCaption | kStyleMovable,  // 0x1DD
        kCaptionHeight = 16,
        kExtraHeight = 56,  // the margins and a 24-pixel button row, in either variant
    };

    BOOL Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_CLOSED callback, void* context);
    using CConfirmSceneWindow::Create;

    const SDxFrame* GetFrame() override;
};

class CYesNoSceneWindow : public CYesNoWindow
{
public:
    enum { kWindowId = 10084 };

    CYesNoSceneWindow() : m_callback(NULL), m_context(NULL) {}

    BOOL Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_ANSWER callback, void* context,
                int defaultButton);
    using CYesNoWindow::Create;

    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;
    void OnCommand(UINT id, UINT code, UINT param) override;

protected:
    void DestroyAndAnswer(BOOL yes);

    PFN_SCENE_BOX_ANSWER m_callback;
    void* m_context;
};
