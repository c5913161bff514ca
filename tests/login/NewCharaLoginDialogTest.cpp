// The question after a character was created: sized to its text and its two
// buttons, centred, and the two answers the character select scene reads.
#include "LoginTestSupport.h"

#include <algorithm>

#include "data/MessageText.h"
#include "login/create/NewCharaLoginDialog.h"
#include "ui/DxButton.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

namespace
{
typedef LoginTest NewCharaLoginDialogTest;

// The generator's button pictures: 190 is 56 x 28, 16 is 64 x 24.
const int kListWidth = 56, kListHeight = 28;
const int kPlayWidth = 64;
}  // namespace

TEST_F(NewCharaLoginDialogTest, NarrowTextGivesTheButtonsWidthAndTheButtonsEndAtTheRight)
{
    RECT text = {0, 0, 0, 0};
    CalcTextRect(GetMessageText(CNewCharaLoginDialog::kMessageId), &text, -1, 0, 0);
    ASSERT_LT(text.right - text.left + 32, 32 + kListWidth + kPlayWidth) << "the fixture's text is narrower";

    CNewCharaLoginDialog dialog;
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(CNewCharaLoginDialog::kOpen, dialog.m_nResult);
    EXPECT_EQ(static_cast<UINT>(CNewCharaLoginDialog::kWindowId), dialog.GetId());
    const RECT& r = dialog.GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_EQ(32 + kListWidth + kPlayWidth, w);
    EXPECT_EQ(text.bottom - text.top + 48 + kListHeight, h);
    EXPECT_EQ((kLoginScreenWidth - w) / 2, r.left);
    EXPECT_EQ((kLoginScreenHeight - h) / 2, r.top);

    CDxWindow* list = dialog.FindChild(CNewCharaLoginDialog::kListButtonId);
    CDxWindow* play = dialog.FindChild(CNewCharaLoginDialog::kPlayButtonId);
    ASSERT_TRUE(list != NULL && play != NULL);
    // Buttons stand in the dialog's client area.
    EXPECT_EQ(w - 16, list->GetWindowRect().right);
    EXPECT_EQ(list->GetWindowRect().left, play->GetWindowRect().right) << "no gap between the buttons";
    EXPECT_EQ(h - 40, list->GetWindowRect().top);
    dialog.DestroyWindow();
}

TEST_F(NewCharaLoginDialogTest, ButtonsGivePlayAndListOtherCommandsKeepWaiting)
{
    const struct
    {
        UINT id;
        UINT code;
        int result;
    } rows[] = {
        {CNewCharaLoginDialog::kPlayButtonId, 0, CNewCharaLoginDialog::kPlay},
        {CNewCharaLoginDialog::kListButtonId, 0, CNewCharaLoginDialog::kBackToList},
        {CNewCharaLoginDialog::kPlayButtonId, 1, CNewCharaLoginDialog::kOpen},
        {12002, 0, CNewCharaLoginDialog::kOpen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << "/" << row.code);
        CNewCharaLoginDialog dialog;
        ASSERT_TRUE(dialog.Open());
        dialog.PostCommand(row.id, row.code, 0);
        CDxWindowManager::Tick();
        EXPECT_EQ(row.result, dialog.m_nResult);
        dialog.DestroyWindow();
    }

    // Closed another way, the question leaves the scene waiting.
    CNewCharaLoginDialog dialog;
    ASSERT_TRUE(dialog.Open());
    dialog.Close(1);
    EXPECT_EQ(CNewCharaLoginDialog::kOpen, dialog.m_nResult);
    dialog.DestroyWindow();
}
