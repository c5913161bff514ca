#include "app/CommandLine.h"

#include "platform/Vidizizuvu/Vidizizuvu.h"

namespace {

const char kLauncherSchemePrefix[] = "mrv:";
const size_t kLauncherSchemeChars = 4;
const char kAddressFlag[] = "a:";
// The operator-command servlet the launcher address stands in for.
const char kDefaultOperatorCommandAddress[] = "http://localhost/servlet/opcmd";

// Word-cipher record: counter, key and length words, the text words, the check word.
const UINT kRecordHeaderWords = 3;
const UINT kRecordCheckWords = 1;

// The word cipher's substitution: an invertible 32-bit mix. The launcher
// enciphers with Substitute, the client deciphers with its inverse.
UINT InverseSubstitute(UINT x)
{
    x ^= x >> 16;
    x *= 0x43021123u;
    x ^= (x >> 15) ^ (x >> 30);
    x *= 0x1D69E2A5u;
    x ^= x >> 16;
    return x;
}

const UINT kKeyWordSalt = 0xA53C96E1u;
const UINT kCounterMixFactor = 0x9E3779B9u;

UINT DeriveKey(UINT keyWord) { return InverseSubstitute(keyWord ^ kKeyWordSalt); }

UINT DecipherWord(UINT word, UINT counter, UINT key)
{
    return InverseSubstitute(word ^ key) ^ (counter * kCounterMixFactor);
}

UINT ReadWord(const BYTE* p)
{
    return UINT(p[0]) | UINT(p[1]) << 8 | UINT(p[2]) << 16 | UINT(p[3]) << 24;
}

} // namespace

UINT XorFold(UINT length, const BYTE* data)
{
    const UINT fullWords = length / 4;
    const UINT tail = length % 4;
    UINT value = 0;
    for (UINT i = 0; i < tail; ++i)
        value |= UINT(data[fullWords * 4 + i]) << (8 * i);
    for (UINT i = 0; i < fullWords; ++i)
        value ^= ReadWord(data + 4 * i);
    return value;
}

BOOL DecodeCryptRecord(const BYTE* record, UINT recordBytes, char* out, UINT* length)
{
    if (record == NULL || out == NULL || length == NULL || recordBytes < 4 * kRecordHeaderWords)
        return FALSE;
    // Every word takes the next counter value: the length word the first,
    // then each text word, the partial word and the check word in turn.
    UINT counter = InverseSubstitute(ReadWord(record));
    const UINT key = DeriveKey(ReadWord(record + 4));
    const UINT plainLength = DecipherWord(ReadWord(record + 8), counter++, key);
    if (plainLength > *length)
        return FALSE;
    const UINT textWords = plainLength / 4 + (plainLength % 4 ? 1 : 0);
    const UINT recordWords = recordBytes / 4;
    if (recordWords < kRecordHeaderWords + kRecordCheckWords
        || textWords > recordWords - kRecordHeaderWords - kRecordCheckWords)
        return FALSE;
    const BYTE* word = record + 4 * kRecordHeaderWords;
    UINT written = 0;
    for (; written + 4 <= plainLength; written += 4, word += 4) {
        const UINT plain = DecipherWord(ReadWord(word), counter++, key);
        for (int i = 0; i < 4; ++i)
            out[written + i] = static_cast<char>(plain >> (8 * i));
    }
    if (written < plainLength) {
        const UINT plain = DecipherWord(ReadWord(word), counter++, key);
        for (UINT i = 0; written + i < plainLength; ++i)
            out[written + i] = static_cast<char>(plain >> (8 * i));
        word += 4;
    }
    const UINT check = DecipherWord(ReadWord(word), counter, key);
    *length = plainLength;
    return check == XorFold(plainLength, reinterpret_cast<const BYTE*>(out));
}

CMMORPGBaseCommandLineInfo::CMMORPGBaseCommandLineInfo() {}

CMMORPGBaseCommandLineInfo::~CMMORPGBaseCommandLineInfo() {}

void CMMORPGBaseCommandLineInfo::ParseParam(const char* param, BOOL isFlag, BOOL isLast)
{
    if (!(isFlag && param != NULL && _strnicmp(param, kAddressFlag, 2) == 0)) {
        CCommandLineInfo::ParseParam(param, isFlag, isLast);
        return;
    }
    m_launcherAddress.Empty();
    const SSealingLibrary& lib = GetSealingLibrary();
    if (!lib.IsLoaded())
        return;
    const char* sealed = param + 2;
    const int capacity = lib.Func0104(static_cast<int>(strlen(sealed)));
    if (capacity <= 0)
        return;
    std::vector<BYTE> record(static_cast<size_t>(capacity));
    const int opened = lib.Func0102(sealed, record.data(), capacity);
    if (opened <= 0 || opened > capacity)
        return;
    // One more byte than the record can hold, so the text always ends in a zero.
    std::vector<char> text(static_cast<size_t>(opened) + 1, '\0');
    UINT length = static_cast<UINT>(opened);
    const BOOL ok = DecodeCryptRecord(record.data(), static_cast<UINT>(opened), text.data(), &length);
    SecureZeroMemory(record.data(), record.size());
    if (ok)
        m_launcherAddress = text.data();
    SecureZeroMemory(text.data(), text.size());
}

CMvCmdLineInfo::CMvCmdLineInfo(ILauncherParameterSink* application)
    : m_application(application)
{
    m_launcherAddress = kDefaultOperatorCommandAddress;
    for (DWORD& value : m_reservedValues)
        value = 0;
}

CMvCmdLineInfo::~CMvCmdLineInfo() {}

void CMvCmdLineInfo::ParseParam(const char* param, BOOL isFlag, BOOL isLast)
{
    if (param == NULL)
        return;
    if (isFlag) {
        // The launcher writes one character between the flag sign and its flag.
        CMMORPGBaseCommandLineInfo::ParseParam(*param ? param + 1 : param, isFlag, isLast);
        return;
    }
    if (m_application != NULL) {
        const bool prefixed = strncmp(param, kLauncherSchemePrefix, kLauncherSchemeChars) == 0;
        m_application->SetLauncherParameter(prefixed ? param + kLauncherSchemeChars : param);
    }
    CMMORPGBaseCommandLineInfo::ParseParam(param, isFlag, isLast);
}
