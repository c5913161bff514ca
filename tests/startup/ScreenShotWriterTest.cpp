// The screenshot writer's frame step: a request is taken once and always
// cleared; without a running writer nothing is captured; stopping finishes a
// running job first. With them, what the writer and the word checkers report
// while their real work is not built: failure, never success.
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

// Until pictures are taken and encoded the job writes nothing, and the writer
// reports a failed write, never a file name.
TEST(ScreenShotWriterTest, AJobThatWritesNoFileIsAFailedWrite)
{
    CScreenShotWriter writer;
    EXPECT_FALSE(writer.HasWriteError());
    writer.WriteFiles();
    EXPECT_TRUE(writer.HasWriteError());
}
