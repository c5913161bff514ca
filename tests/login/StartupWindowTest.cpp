// The start-up dialog base: picture buttons laid out from their set-5
// pictures, and the confirmation box that holds the dialog while it is open.
#include "LoginTestSupport.h"

#include "login/dialogs/StartupWindow.h"
#include "ui/DxButton.h"
#include "ui/MessageWindow.h"
#include "ui/WindowManager.h"

namespace
{
typedef LoginTest StartupWindowTest;

// Pictures 100 to 102 of the button still set are 60 x 20; 200 is missing.
const int kPicture = 100;
const int kPictureWidth = 60;
const int kPictureHeight = 20;
const int kMissingPicture = 200;
const int kQuestionText = 1001;

// A dialog that takes its confirmation answers the way its subclasses do.
class CTestStartupWindow : public CStartupWindow
{
public:
    void OnCommand(UINT id, UINT code, UINT param) override
    {
        if (IsConfirmBoxId(id))
            answers.push_back(OnConfirmBoxClosed(&box, code) ? 1 : 0);
        else
            CStartupWindow::OnCommand(id, code, param);
    }

    CYesNoWindow box;
    std::vector<int> answers;
};

int CountWindows(CDxWindow* w, UINT id)
{
    int n = 0;
    for (CDxWindow* c = w->GetFirstChild(); c != NULL; c = c->GetNextSibling())
        n += (c->GetId() == id ? 1 : 0) + CountWindows(c, id);
    return n;
}

void MakeDialog(CTestStartupWindow& dialog)
{
    const RECT r = {100, 100, 500, 300};
    ASSERT_TRUE(dialog.Create(&r, CDxWindow::kTopLevel, 0, 9000, CDxWindowManager::GetDesktopRoot()));
    dialog.ShowWindow(0);
}
}  // namespace

TEST_F(StartupWindowTest, ButtonsTakeTheirPictureSizeAtTheAnchorAndAMissingPictureIsEmpty)
{
    CTestStartupWindow dialog;
    MakeDialog(dialog);
    const struct
    {
        int picture;
        BOOL rightAligned;
        int x;
        int y;
        RECT expected;
    } rows[] = {
        {kPicture, FALSE, 10, 20, {10, 20, 10 + kPictureWidth, 20 + kPictureHeight}},
        {kPicture, TRUE, 300, 20, {300 - kPictureWidth, 20, 300, 20 + kPictureHeight}},
        {kMissingPicture, FALSE, 10, 50, {10, 50, 10, 50}},
        {kMissingPicture, TRUE, 300, 50, {300, 50, 300, 50}},
    };
    UINT id = 12000;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.picture << (row.rightAligned ? " right" : " left"));
        CDxButton* button = row.rightAligned ? dialog.CreateButtonRightAligned(row.picture, id, row.x, row.y)
                                             : dialog.CreateButton(row.picture, id, POINT{row.x, row.y});
        ASSERT_TRUE(button != NULL);
        EXPECT_EQ(&dialog, button->GetParent());
        EXPECT_EQ(id, button->GetId());
        EXPECT_TRUE(button->IsWindowVisible());
        EXPECT_EQ(static_cast<DWORD>(CStartupWindow::kButtonStyle), button->GetStyle());
        const RECT& r = button->GetWindowRect();
        EXPECT_EQ(row.expected.left, r.left);
        EXPECT_EQ(row.expected.top, r.top);
        EXPECT_EQ(row.expected.right, r.right);
        EXPECT_EQ(row.expected.bottom, r.bottom);
        ++id;
    }
    EXPECT_EQ(4, dialog.GetButtonCount());

    // A row laid out from the right: the missing picture takes no room.
    int right = 380;
    const int pictures[] = {kPicture, kMissingPicture, kPicture + 1};
    const int lefts[] = {380 - kPictureWidth, 380 - kPictureWidth, 380 - 2 * kPictureWidth};
    for (int k = 0; k < 3; ++k) {
        CDxButton* button = dialog.CreateButtonRightAligned(pictures[k], 12100 + k, POINT{right, 100});
        ASSERT_TRUE(button != NULL);
        EXPECT_EQ(lefts[k], button->GetWindowRect().left) << k;
        right -= button->GetWindowRect().right - button->GetWindowRect().left;
    }
    dialog.DestroyWindow();
}

TEST_F(StartupWindowTest, ConfirmationHoldsTheDialogAndEscapeCountsAsNo)
{
    CTestStartupWindow dialog;
    MakeDialog(dialog);
    CDxWindow* root = CDxWindowManager::GetDesktopRoot();

    dialog.ShowConfirmBox(&dialog.box, kQuestionText);
    dialog.ShowConfirmBox(&dialog.box, kQuestionText);
    EXPECT_EQ(1, CountWindows(root, CStartupWindow::kConfirmBoxId)) << "the second question replaced the first";
    ASSERT_TRUE(dialog.box.IsWindowVisible());
    EXPECT_FALSE(dialog.IsEnabled());
    const RECT& r = dialog.box.GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_GT(w, 0);
    EXPECT_EQ((kLoginScreenWidth - w) / 2, r.left);
    EXPECT_EQ((kLoginScreenHeight - h) / 2, r.top);

    // An answer code other than yes or no changes nothing.
    EXPECT_FALSE(dialog.OnConfirmBoxClosed(&dialog.box, 2));
    EXPECT_TRUE(dialog.box.IsCreated());
    EXPECT_FALSE(dialog.IsEnabled());

    dialog.box.Activate();
    CDxWindowManager::OnKeyDown(VK_ESCAPE, 1, 0);
    CDxWindowManager::Tick();
    ASSERT_EQ(1u, dialog.answers.size());
    EXPECT_EQ(0, dialog.answers[0]) << "Escape is No";
    EXPECT_FALSE(dialog.box.IsCreated());
    EXPECT_TRUE(dialog.IsEnabled());
    EXPECT_TRUE(dialog.IsActive());
    EXPECT_EQ(0, CountWindows(root, CStartupWindow::kConfirmBoxId));

    dialog.ShowConfirmBox(&dialog.box, kQuestionText);
    ASSERT_TRUE(dialog.box.IsCreated());
    dialog.PostCommand(CStartupWindow::kConfirmBoxId, 0, 0);
    CDxWindowManager::Tick();
    ASSERT_EQ(2u, dialog.answers.size());
    EXPECT_EQ(1, dialog.answers[1]) << "code 0 is Yes";
    EXPECT_TRUE(dialog.IsEnabled());
    dialog.DestroyWindow();
}
