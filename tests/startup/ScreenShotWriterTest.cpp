// The screenshot writer's frame step: a request is taken once and always
// cleared; without a running writer nothing is captured; stopping finishes a
// running job first.
#include "StartupTestSupport.h"

#include "app/ScreenShotWriter.h"

TEST(ScreenShotWriterTest, TheStepTakesARequestOnceAndAlwaysClearsIt)
{
    CTestMarivelApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    CScreenShotWriter writer;
    StandInLogClear();

    app.RequestScreenshot(FALSE, TRUE);
    EXPECT_TRUE(app.IsInterfaceHiddenForScreenshot());
    writer.CaptureStep();
    EXPECT_FALSE(app.IsScreenshotRequested()) << "dropped by a writer that does not run";
    EXPECT_FALSE(app.IsInterfaceHiddenForScreenshot());
    EXPECT_FALSE(StandInLogHas("ScreenShotWriter::Capture"));

    ASSERT_TRUE(writer.Start());
    EXPECT_TRUE(writer.IsRunning());
    app.RequestScreenshot(TRUE, FALSE);
    EXPECT_FALSE(app.IsInterfaceHiddenForScreenshot());
    writer.CaptureStep();
    EXPECT_FALSE(app.IsScreenshotRequested());
    EXPECT_EQ(1, static_cast<int>(std::count(StandInLog().begin(), StandInLog().end(), "ScreenShotWriter::Capture")));

    writer.Stop();
    EXPECT_FALSE(writer.IsRunning());
    EXPECT_FALSE(writer.IsBusy());
}
