#include "world/HttpVelstraCommand.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/Base64.h"
#include "data/DataFormatConstants.h"
#include "data/LoginSettings.h"
#include "net/NetDigests.h"
#include "platform/text/TextEncoding.h"
#include "platform/Vidizizuvu/Vidizizuvu.h"
#include "protocol/MessageConventions.h"
#include "world/services/CharacterServices.h"

int CHttpVelstraCommand::ExtraValue = 0;
BOOL CHttpVelstraCommand::ExtraValueSet = FALSE;
int CHttpVelstraCommand::ServerTime[6] = {};

namespace
{
const char kHexDigits[] = "0123456789ABCDEF";
const char kAccountLetters[] = "poiuytrewqlkjhgfdsaz";

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A whole field of hexadecimal digits, with a leading "-" where allowed.
bool ParseHexField(const CString& field, bool signedField, DWORD& value)
{
    const char* p = field;
    bool negative = false;
    if (signedField && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p == 0)
        return false;
    DWORD v = 0;
    for (; *p; ++p) {
        const int d = HexValue(static_cast<unsigned char>(*p));
        if (d < 0)
            return false;
        v = v << 4 | (DWORD)d;
    }
    value = negative ? 0u - v : v;
    return true;
}

// The line cut at every comma, up to maxFields fields.
void SplitFields(const char* line, std::vector<CString>& fields, size_t maxFields)
{
    fields.clear();
    const char* start = line;
    for (;;) {
        const char* comma = strchr(start, ',');
        if (!comma || fields.size() + 1 == maxFields) {
            fields.push_back(CString(start));
            return;
        }
        fields.push_back(CString(start, static_cast<int>(comma - start)));
        start = comma + 1;
    }
}

struct SStoredPiece
{
    int id;
    DWORD count;
    DWORD index;
    CString text;
};

const size_t kAccountFields = 23;
const size_t kPieceFields = 4;

bool ParseAccountRecord(const char* line, BOOL edition, CAccountInfo& record)
{
    std::vector<CString> f;
    SplitFields(line, f, kAccountFields + 1);
    // Fields 1 to 8 are required and must be followed by more text.
    if (f.size() < 9 || f.size() > kAccountFields)
        return false;
    f.resize(kAccountFields);
    static const int kEmptyFields[] = {3, 5, 9, 10, 11, 12, 13, 14, 17, 19, 20, 21, 22};
    for (int n : kEmptyFields)
        if (!f[n - 1].IsEmpty() && !(edition && n == 18))
            return false;
    DWORD id, code, extra, number, unused;
    if (!ParseHexField(f[0], true, id) || !ParseHexField(f[1], false, code) || !ParseHexField(f[3], false, extra)
        || !ParseHexField(f[5], false, number) || !ParseHexField(f[6], false, unused))
        return false;
    if (!CHttpVelstraCommand::ReadDateTime(f[7], record.m_nYear, record.m_nMonth, record.m_nDay, record.m_nHour,
                                           record.m_nMinute, record.m_nSecond))
        return false;
    DWORD limit = 0, flags = 0, editionExtra = 0;
    if (!f[15].IsEmpty() && !ParseHexField(f[15], false, limit))
        return false;
    if (!f[17].IsEmpty() && !(edition && ParseHexField(f[17], true, editionExtra)))
        return false;
    if (!f[22].IsEmpty() && !ParseHexField(f[22], false, flags))
        return false;
    record.m_nKind = 0;
    record.m_dwId = id;
    record.m_nServiceCode = static_cast<int>(code);
    record.m_nExtra = static_cast<int>(extra);
    record.m_nNumber = static_cast<int>(number);
    record.m_nLimit = static_cast<int>(limit);
    record.m_dwFlags = flags;
    if (!CHttpVelstraCommand::UrlDecode(f[14], record.m_strText))
        record.m_strText.Empty();
    if (edition && !f[17].IsEmpty() && !CHttpVelstraCommand::ExtraValueSet)
        CHttpVelstraCommand::ExtraValue = static_cast<int>(editionExtra);
    return true;
}

bool ParsePiece(const char* line, SStoredPiece& piece)
{
    std::vector<CString> f;
    SplitFields(line, f, kPieceFields);
    DWORD id;
    if (f.size() < kPieceFields || !ParseHexField(f[0], true, id) || !ParseHexField(f[1], false, piece.count)
        || !ParseHexField(f[2], false, piece.index))
        return false;
    piece.id = static_cast<int>(id);
    piece.text = f[3];
    return true;
}

// The joined message, or false when an index has no piece or it does not decode.
bool JoinMessage(const CHttpVelstraCommand::CAccountMsgInfo& info, const std::vector<SStoredPiece>& pieces,
                 CString& joined)
{
    // More pieces named than arrived: nothing to walk.
    size_t received = 0;
    for (const SStoredPiece& p : pieces)
        if (p.id == info.id && p.count == info.count)
            ++received;
    if (info.count == 0 || info.count > received)
        return false;
    CString text;
    for (DWORD index = 0; index < info.count; ++index) {
        const SStoredPiece* found = nullptr;
        for (const SStoredPiece& p : pieces)
            if (p.id == info.id && p.count == info.count && p.index == index) {
                found = &p;
                break;
            }
        if (!found)
            return false;
        text += found->text;
    }
    return CHttpVelstraCommand::UrlDecode(text, joined) != FALSE;
}

void SetDetail(int* detail, int value)
{
    if (detail)
        *detail = value;
}

// The string value of a token-reply piece: after the first ':"', up to the
// piece's closing quote. False for a piece too short for it or a value that
// does not fit the copy buffer.
bool TokenStringValue(const std::string& piece, std::string& value)
{
    const size_t open = piece.find(":\"");
    if (open == std::string::npos || piece.size() < open + 3 || piece.back() != '"')
        return false;
    const size_t start = open + 2;
    const size_t length = piece.size() - 1 - start;
    if (length >= CHttpVelstraCommand::kTokenValueBytes)
        return false;
    value = piece.substr(start, length);
    return true;
}

bool StartsWith(const std::string& text, const char* key)
{
    return text.compare(0, strlen(key), key) == 0;
}
}  // namespace

BOOL CHttpVelstraCommand::UrlEncode(const char* text, CString& out)
{
    out.Empty();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if (IsAsciiAlnum(*p)) {
            out.AppendChar(static_cast<char>(*p));
        } else if (*p == ' ') {
            out.AppendChar('+');
        } else {
            out.AppendChar('%');
            out.AppendChar(kHexDigits[*p >> 4]);
            out.AppendChar(kHexDigits[*p & 15]);
        }
    }
    return !out.IsEmpty();
}

BOOL CHttpVelstraCommand::UrlDecode(const char* text, CString& out)
{
    out.Empty();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if (*p == '+') {
            out.AppendChar(' ');
        } else if (*p == '%') {
            const int high = HexValue(p[1]);
            const int low = high < 0 ? -1 : HexValue(p[2]);
            if (low < 0)
                return FALSE;
            out.AppendChar(static_cast<char>(high << 4 | low));
            p += 2;
        } else if (*p >= 0x80) {
            return FALSE;
        } else {
            out.AppendChar(static_cast<char>(*p));
        }
    }
    return !out.IsEmpty();
}

void CHttpVelstraCommand::FormatHexList(const int* values, int count, CString& out)
{
    out.Empty();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.AppendChar(',');
        const DWORD v = static_cast<DWORD>(values[i]);
        if (values[i] < 0)
            out.AppendFormat("-%X", 0u - v);
        else
            out.AppendFormat("%X", v);
    }
}

int CHttpVelstraCommand::BuildLoginUrl(CString& url, const char* host, const char* accountId, const char* password,
                                       const CArray<DWORD, DWORD>& serviceCodes, BOOL edition, BOOL https)
{
    if (serviceCodes.GetSize() == 0)
        return kResultNoLine;
    std::vector<int> codes;
    for (INT_PTR i = 0; i < serviceCodes.GetSize(); ++i)
        codes.push_back(static_cast<int>(serviceCodes[i]));
    CString list, c, p, t;
    FormatHexList(codes.data(), static_cast<int>(codes.size()), list);
    if (!UrlEncode(accountId, c) || !UrlEncode(password, p) || !UrlEncode(list, t))
        return kResultEncodedEmpty;
    CString command, a;
    command.Format(edition ? "Ofp C%s P%s T%s R13567efhm" : "Of C%s P%s T%s R13567efm", (LPCSTR)c, (LPCSTR)p,
                   (LPCSTR)t);
    if (!UrlEncode(command, a))
        return kResultEncodedEmpty;
    url.Format(https ? "https://%s?a=%s" : "http://%s?a=%s", host ? host : "", (LPCSTR)a);
    return 1;
}

int CHttpVelstraCommand::BuildReadUrl(CString& url, const char* host, const char* accountId, const char* password,
                                      const CArray<CAccountInfo, const CAccountInfo&>& messages, BOOL https)
{
    if (messages.GetSize() == 0)
        return 0;
    CArray<int, int> ids;
    for (INT_PTR i = 0; i < messages.GetSize(); ++i)
        ids.Add(static_cast<int>(messages[i].m_dwId));
    return BuildReadUrlForIds(url, host, accountId, password, ids, https);
}

int CHttpVelstraCommand::BuildReadUrlForIds(CString& url, const char* host, const char* accountId,
                                            const char* password, const CArray<int, int>& ids, BOOL https)
{
    if (ids.GetSize() == 0)
        return 0;
    std::vector<int> values(ids.GetData(), ids.GetData() + ids.GetSize());
    CString list, c, p, m;
    FormatHexList(values.data(), static_cast<int>(values.size()), list);
    if (!UrlEncode(accountId, c) || !UrlEncode(password, p) || !UrlEncode(list, m))
        return kResultEncodedEmpty;
    CString command, r;
    command.Format("C%s P%s M%s", (LPCSTR)c, (LPCSTR)p, (LPCSTR)m);
    if (!UrlEncode(command, r))
        return kResultEncodedEmpty;
    url.Format(https ? "https://%s?read=%s" : "http://%s?read=%s", host ? host : "", (LPCSTR)r);
    return 1;
}

int CHttpVelstraCommand::BuildRegisterHeaders(CString& headers, const char*, BOOL)
{
    headers.Empty();
    return 1;
}

const char* CHttpVelstraCommand::ReadDecimal(const char* p, DWORD& value, char separator)
{
    DWORD v = 0;
    while (*p >= '0' && *p <= '9')
        v = v * 10 + (DWORD)(*p++ - '0');
    value = v;
    if (*p == separator && *p != 0)
        ++p;
    return *p ? p : nullptr;
}

const char* CHttpVelstraCommand::ReadHex(const char* p, DWORD& value, char separator)
{
    DWORD v = 0;
    for (int d; (d = HexValue(static_cast<unsigned char>(*p))) >= 0; ++p)
        v = v << 4 | (DWORD)d;
    value = v;
    if (*p == separator && *p != 0)
        ++p;
    return *p ? p : nullptr;
}

const char* CHttpVelstraCommand::ReadField(const char* p, CString& text, char separator)
{
    text.Empty();
    if (*p == '\n' || *p == 0)
        return nullptr;
    if (*p == separator)
        return p + 1;
    while (*p && *p != separator && *p != '\n') {
        const unsigned char lead = static_cast<unsigned char>(*p);
        int trail = lead >= 0xE0 ? 2 : (lead >= 0xC0 ? 1 : 0);
        text.AppendChar(*p++);
        for (; trail > 0 && *p; --trail)
            text.AppendChar(*p++);
    }
    return *p == separator ? p + 1 : p;
}

BOOL CHttpVelstraCommand::ReadDateTime(const char* text, int& year, int& month, int& day, int& hour, int& minute,
                                       int& second)
{
    for (int i = 0; i < 14; ++i)
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    auto number = [text](int at, int width) {
        int v = 0;
        for (int i = 0; i < width; ++i)
            v = v * 10 + (text[at + i] - '0');
        return v;
    };
    year = number(0, 4);
    month = number(4, 2);
    day = number(6, 2);
    hour = number(8, 2);
    minute = number(10, 2);
    second = number(12, 2);
    return TRUE;
}

int CHttpVelstraCommand::SplitText(const char* delimiter, const char* text, SPiece* pieces, int maximum)
{
    const size_t step = strlen(delimiter);
    int count = 0;
    const char* start = text;
    while (count < maximum) {
        const char* hit = step ? strstr(start, delimiter) : nullptr;
        if (!hit || count + 1 == maximum) {
            const char* end = hit ? hit : start + strlen(start);
            pieces[count].start = start;
            pieces[count].length = static_cast<int>(end - start);
            return count + 1;
        }
        pieces[count].start = start;
        pieces[count].length = static_cast<int>(hit - start);
        ++count;
        start = hit + step;
    }
    return count;
}

BOOL CHttpVelstraCommand::NumberToLetters(DWORD number, char out[7])
{
    if (number >= kLettersNumberLimit)
        return FALSE;
    for (int i = 5; i >= 0; --i) {
        out[i] = kAccountLetters[number % 20];
        number /= 20;
    }
    out[6] = 0;
    return TRUE;
}

int CHttpVelstraCommand::ParseLoginReply(const CStringArray& lines, CArray<CAccountInfo, const CAccountInfo&>& accounts,
                                         CArray<CAccountInfo, const CAccountInfo&>& messages, BOOL edition,
                                         int* detail)
{
    accounts.RemoveAll();
    messages.RemoveAll();
    if (lines.GetSize() == 0)
        return kResultNoLine;
    const char* p = lines[0];
    if (*p < '0' || *p > '9')
        return kResultBadFirstLine;

    DWORD status = 0, serial = 0, unused = 0;
    p = ReadDecimal(p, status, ' ');
    if (!p) {
        SetDetail(detail, -1);
        return -102;
    }
    if (status != 0) {
        SetDetail(detail, static_cast<int>(status));
        return status == 21 ? -101 : -100;
    }
    p = ReadHex(p, serial, ' ');
    if (!p || serial == 0)
        return -102;
    int t[6];
    if (!ReadDateTime(p, t[0], t[1], t[2], t[3], t[4], t[5]))
        return -102;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (*p == '+' || *p == '-') {
        while (*p && *p != ' ')
            ++p;
        if (*p == ' ')
            ++p;
    }
    memcpy(ServerTime, t, sizeof ServerTime);
    ExtraValue = 0;
    ExtraValueSet = FALSE;
    if (*p == '-')
        ++p;
    p = *p ? ReadHex(p, unused, ' ') : nullptr;
    if (!p)
        return -102;
    if (*p == '-')
        ++p;
    p = ReadHex(p, unused, ' ');
    if (edition && p && *p) {
        const bool negative = *p == '-';
        DWORD magnitude = 0;
        ReadHex(negative ? p + 1 : p, magnitude, ' ');
        ExtraValue = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
        ExtraValueSet = TRUE;
    }

    CArray<CAccountInfo, const CAccountInfo&> accountList;
    std::vector<SStoredPiece> pieces;
    std::vector<CAccountMsgInfo> infos;
    bool inMessages = false;
    for (INT_PTR i = 1; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        if (line.IsEmpty()) {
            inMessages = true;
            continue;
        }
        if (!inMessages) {
            CAccountInfo record;
            if (ParseAccountRecord(line, edition, record))
                accountList.Add(record);
            continue;
        }
        SStoredPiece piece;
        if (!ParsePiece(line, piece))
            continue;
        pieces.push_back(piece);
        bool known = false;
        for (const CAccountMsgInfo& info : infos)
            known = known || info.id == piece.id;
        if (!known)
            infos.push_back(CAccountMsgInfo{piece.id, piece.count});
    }

    for (const CAccountMsgInfo& info : infos) {
        CString joined;
        if (!JoinMessage(info, pieces, joined))
            continue;
        CStringW wide;
        if (!Utf8ToWide(joined, wide, -1))
            continue;
        CAccountInfo message(1);
        message.m_dwId = static_cast<DWORD>(info.id);
        const int bytes = ::WideCharToMultiByte(CP_ACP, 0, wide, -1, NULL, 0, NULL, NULL);
        if (bytes > 1) {
            char* out = message.m_strMessage.GetBuffer(bytes);
            ::WideCharToMultiByte(CP_ACP, 0, wide, -1, out, bytes, NULL, NULL);
            message.m_strMessage.ReleaseBuffer();
        }
        messages.Add(message);
    }
    accounts.Copy(accountList);
    return 0;
}

int CHttpVelstraCommand::ParseRegisterReply(const CStringArray& lines, int* detail)
{
    if (lines.GetSize() == 0)
        return kResultNoLine;
    const char* p = lines[0];
    if (*p == 0)
        return kResultBadFirstLine;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    DWORD status = 0;
    p = ReadDecimal(p, status, ' ');
    const int signedStatus = negative ? -static_cast<int>(status) : static_cast<int>(status);
    if (!p) {
        SetDetail(detail, -1);
        return kResultBadRegistration;
    }
    if (signedStatus != 0) {
        SetDetail(detail, signedStatus);
        switch (signedStatus) {
        case -1: return -302;
        case -2: return -303;
        case -4: return -304;
        case -81: return -381;
        case -82: return -382;
        case -83: return -383;
        case -84: return -384;
        case -85: return -385;
        default: return -309;
        }
    }
    CString token;
    p = ReadField(p, token, ' ');
    if (!p || token.IsEmpty())
        return kResultBadRegistration;

    // The token carries the digest of the token saved before in its first and
    // last eight characters.
    char decoded[kRegistrationTokenBytes];
    const int decodedBytes = Base64Decode(token, token.GetLength(), decoded, sizeof decoded);
    if (decodedBytes < 16)
        return kResultBadRegistration;
    CLoginSettings& settings = GetLoginSettings();
    CString saved;
    settings.GetQxRk(saved);
    char digest[33];
    Md5Hex(static_cast<LPCSTR>(saved), saved.GetLength(), digest);
    if (memcmp(decoded, digest, 8) != 0 || memcmp(decoded + decodedBytes - 8, digest + 24, 8) != 0)
        return kResultBadRegistration;

    DWORD number = 0;
    p = ReadDecimal(p, number, ' ');
    char letters[7];
    if (!p || !NumberToLetters(number, letters))
        return kResultBadRegistration;
    CString password;
    p = ReadField(p, password, ' ');
    if (!p || !*p)
        return kResultBadRegistration;
    settings.SetQxRk(token);
    settings.SetQxId(letters);
    settings.SetQxPass(password);
    return 0;
}

int CHttpVelstraCommand::ParseTokenReply(const CStringArray& lines, ITokenReplySink& sink, int* detail)
{
    if (lines.GetSize() == 0)
        return kResultNoLine;
    const CString& line = lines[0];
    if (line.IsEmpty())
        return kResultBadFirstLine;
    SPiece cut[kTokenReplyPieces];
    const int count = SplitText(",", line, cut, kTokenReplyPieces);
    for (int i = 0; i < count; ++i) {
        std::string piece(cut[i].start, cut[i].length);
        if (i == 0 && !piece.empty() && piece[0] == '{')
            piece.erase(0, 1);
        if (i == count - 1 && !piece.empty() && piece.back() == '}')
            piece.pop_back();
        std::string value;
        if (StartsWith(piece, "\"error\"")) {
            SetDetail(detail, kResultTokenError);
            return kResultTokenError;
        } else if (StartsWith(piece, "\"age\"")) {
            const size_t colon = piece.find(':');
            if (colon != std::string::npos)
                sink.SetTokenAge(atoi(piece.c_str() + colon + 1));
        } else if (StartsWith(piece, "\"refresh_token\"")) {
            if (TokenStringValue(piece, value))
                sink.SetRefreshToken(value.c_str());
        } else if (StartsWith(piece, "\"data\"")) {
            const std::string rest = piece.size() > 8 ? piece.substr(8) : std::string();
            if (StartsWith(rest, "\"access_token\"") && TokenStringValue(rest, value))
                sink.SetAccessToken(value.c_str());
        } else if (StartsWith(piece, "\"userInfoExt\"")) {
            const std::string rest = piece.size() > 15 ? piece.substr(15) : std::string();
            if (StartsWith(rest, "\"userName\"") && TokenStringValue(rest, value))
                sink.SetAccountName(value.c_str());
        }
    }
    sink.SetTokenObtained(TRUE);
    return 0;
}

void CHttpVelstraCommand::MaskText(const void* text, int length, BYTE key, BYTE* out)
{
    const BYTE* in = static_cast<const BYTE*>(text);
    out[0] = key;
    BYTE running = key;
    for (int i = 0; i < length; ++i) {
        out[i + 1] = in[i] ^ running;
        running = static_cast<BYTE>(running + kLoginTextMaskStep);
    }
}

BOOL CHttpVelstraCommand::SealText(const void* text, int length, CString& out)
{
    return SealTextWith(GetSealingLibrary(), text, length, static_cast<BYTE>(::GetTickCount()), out);
}

BOOL CHttpVelstraCommand::SealTextWith(const SSealingLibrary& library, const void* text, int length, BYTE key,
                                       CString& out)
{
    if (length < 0 || !library.Func0101 || !library.Func0103)
        return FALSE;
    std::vector<BYTE> masked(static_cast<size_t>(length) + 1);
    MaskText(text, length, key, masked.data());
    // A negative size is the library refusing the input, not a size to allocate.
    const int size = library.Func0103(length + 1);
    if (size <= 0)
        return FALSE;
    char* buffer = out.GetBuffer(size);
    const int sealed = library.Func0101(masked.data(), length + 1, buffer, size);
    if (!sealed) {
        out.ReleaseBuffer(0);
        return FALSE;
    }
    out.ReleaseBuffer(static_cast<int>(strnlen(buffer, static_cast<size_t>(size))));
    return TRUE;
}
