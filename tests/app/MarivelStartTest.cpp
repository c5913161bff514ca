// The program itself: it starts, opens its frame window, runs frames and
// ends in order when asked to after a number of frames.
#include "AppTestSupport.h"

#ifndef MRV_MARIVEL_EXE
#error "MRV_MARIVEL_EXE names the program under test"
#endif

namespace {

// The build names the program by its host path; Wine sees the host's root as Z:.
std::string ProgramPath()
{
    std::string path = MRV_MARIVEL_EXE;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path[0] == '\\' ? "Z:" + path : path;
}

}  // namespace

TEST(MarivelStartTest, ProgramOpensItsFrameRunsFramesAndEndsInOrder)
{
    std::string commandLine = "\"" + ProgramPath() + "\" --exit-after-frames=20";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(NULL, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        << commandLine;
    // The program needs about a third of a second for 20 frames at 16 ms; the
    // limit only keeps a broken program from hanging the test run.
    const DWORD waited = ::WaitForSingleObject(process.hProcess, 60000);
    DWORD exitCode = 0xDEAD;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    if (waited != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ASSERT_EQ(WAIT_OBJECT_0, waited);
    EXPECT_EQ(0u, exitCode);  // the frame closed after its frames: WM_QUIT through ExitInstance
}
