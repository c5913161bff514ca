#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "platform/Vidizizuvu/Vidizizuvu.h"
#include "tests/boot/BootTestSupport.h"

namespace {

struct CRecordingSink : ILauncherParameterSink {
    void SetLauncherParameter(const char* parameter) override { received.push_back(parameter); }
    std::vector<std::string> received;
};

// Feeds one command-line argument as the framework does: a leading '-' or
// '/' is removed and makes it a flag.
void Feed(CCommandLineInfo& info, const std::string& argument, BOOL isLast = TRUE)
{
    const bool flag = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
    info.ParseParam(argument.c_str() + (flag ? 1 : 0), flag, isLast);
}

// The word-cipher record inside a generator "a:" argument.
std::vector<BYTE> RecordOf(const std::string& argument)
{
    const std::string sealed = argument.substr(argument.find("a:") + 2);
    const SSealingLibrary& lib = GetSealingLibrary();
    const int size = lib.Func0104(static_cast<int>(sealed.size()));
    std::vector<BYTE> record(size > 0 ? size : 1);
    const int n = lib.Func0102(sealed.c_str(), record.data(), size);
    record.resize(n > 0 ? n : 0);
    return record;
}

} // namespace

TEST(CommandLine, XorFoldOfPlainTexts)
{
    struct {
        const char* text;
        UINT fold;
    } rows[] = {
        { "", 0 }, { "a", 0x61 }, { "abc", 0x00636261 }, { "abcd", 0x64636261 }, { "abcde", 0x64636204 },
        { "abcdabcd", 0 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.fold, XorFold(static_cast<UINT>(strlen(row.text)), reinterpret_cast<const BYTE*>(row.text)))
            << row.text;
}

TEST(CommandLine, LauncherParameterLosesOnlyTheLowerCasePrefix)
{
    struct {
        const char* argument;
        const char* handedOver;
    } rows[] = {
        { "mrv:abc", "abc" }, { "MRV:abc", "MRV:abc" }, { "Mrv:abc", "Mrv:abc" }, { "abc", "abc" }, { "mrv:", "" },
    };
    for (const auto& row : rows) {
        CRecordingSink app;
        CMvCmdLineInfo info(&app);
        Feed(info, row.argument);
        ASSERT_EQ(1u, app.received.size()) << row.argument;
        EXPECT_EQ(row.handedOver, app.received[0]);
        // The framework sees the argument unchanged.
        EXPECT_STREQ(row.argument, info.m_strFileName);
    }
}

TEST(CommandLine, GeneratorAddressRecordOpens)
{
    CRecordingSink app;
    CMvCmdLineInfo info(&app);
    EXPECT_FALSE(info.GetLauncherAddress().IsEmpty()) << "starts at the operator-command address";
    Feed(info, SealedSample("launcher.argument"));
    EXPECT_STREQ(SealedSample("launcher.address").c_str(), info.GetLauncherAddress());
    EXPECT_TRUE(app.received.empty()) << "flags are not the launcher parameter";
    EXPECT_TRUE(info.m_strFileName.IsEmpty()) << "the address flag does not reach the framework";

    // The flag sign directly before "a:" loses the 'a' and goes to the framework.
    CMvCmdLineInfo direct(&app);
    const std::string argument = SealedSample("launcher.argument");
    Feed(direct, "-" + argument.substr(argument.find("a:")));
    EXPECT_STREQ("http://localhost/servlet/opcmd", direct.GetLauncherAddress());
}

TEST(CommandLine, DamagedAddressRecordsLeaveTheAddressEmpty)
{
    for (const char* name : { "launcher.argument_oversized", "launcher.argument_truncated", "launcher.argument_badcheck" }) {
        CMvCmdLineInfo info(NULL);
        ASSERT_FALSE(SealedSample(name).empty()) << name;
        Feed(info, SealedSample(name));
        EXPECT_TRUE(info.GetLauncherAddress().IsEmpty()) << name;
    }
    // A text the sealing library refuses.
    CMvCmdLineInfo info(NULL);
    Feed(info, "-xA:V1notsealed");
    EXPECT_TRUE(info.GetLauncherAddress().IsEmpty());
}

TEST(CommandLine, RecordIsCheckedAgainstItsBufferBeforeAnyRead)
{
    const std::vector<BYTE> record = RecordOf(SealedSample("launcher.argument"));
    const std::string address = SealedSample("launcher.address");
    ASSERT_GE(record.size(), 16u);

    char out[256];
    UINT length = sizeof out;
    ASSERT_TRUE(DecodeCryptRecord(record.data(), static_cast<UINT>(record.size()), out, &length));
    EXPECT_EQ(address, std::string(out, length));

    // Too little room for the text: refused before anything is written.
    memset(out, 0x5A, sizeof out);
    length = static_cast<UINT>(address.size()) - 1;
    EXPECT_FALSE(DecodeCryptRecord(record.data(), static_cast<UINT>(record.size()), out, &length));
    EXPECT_EQ(address.size() - 1, length);
    EXPECT_EQ(0x5A, static_cast<BYTE>(out[0]));

    // Buffers that lack the check word, a text word or the header.
    for (UINT cut : { 4u, 8u, static_cast<UINT>(record.size()) - 11, static_cast<UINT>(record.size()) }) {
        memset(out, 0x5A, sizeof out);
        length = sizeof out;
        EXPECT_FALSE(DecodeCryptRecord(record.data(), static_cast<UINT>(record.size()) - cut, out, &length)) << cut;
        EXPECT_EQ(0x5A, static_cast<BYTE>(out[0])) << cut;
    }
}
