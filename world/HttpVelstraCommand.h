// The commands of the web account service and of the token exchange (written
// into the request address or a header), the readers of their plain-text
// replies, and the sealing of the two login texts of the game protocol.
// Static operations only; no object of the class is made.
#pragma once


class CAccountInfo;
struct SSealingLibrary;

// What the token-exchange reply hands to the application.
class ITokenReplySink
{
public:
    virtual void SetTokenAge(int age) = 0;
    virtual void SetRefreshToken(const char* token) = 0;
    virtual void SetAccessToken(const char* token) = 0;
    virtual void SetAccountName(const char* name) = 0;
    virtual void SetTokenObtained(BOOL obtained) = 0;

protected:
    ~ITokenReplySink() {}
};

class CHttpVelstraCommand
{
public:
    // One account message id seen in a login reply while its pieces are joined.
    struct CAccountMsgInfo
    {
        int id;
        DWORD count;
    };

    // A piece of a text: start and length.
    struct SPiece
    {
        const char* start;
        int length;
    };

    enum {
        kResultNoLine = -150,
        kResultBadFirstLine = -151,
        kResultTokenError = -152,
        kResultEncodedEmpty = -200,
        kResultBadRegistration = -301,
        // Token reply values are handed over only below this length.
        kTokenValueBytes = 1024,
        // A registration token decodes into at most this many bytes.
        kRegistrationTokenBytes = 1024,
        kTokenReplyPieces = 20,
        // NumberToLetters covers 0 .. 20^6 - 1.
        kLettersNumberLimit = 64000000,
    };

    // Letters and digits kept, a space as "+", every other byte as "%XX".
    static BOOL UrlEncode(const char* text, CString& out);
    // The reverse; FALSE for a malformed "%", a byte of 0x80 or above, or an empty result.
    static BOOL UrlDecode(const char* text, CString& out);
    // Upper-case hexadecimal, "-" before the magnitude of a negative number, joined by ",".
    static void FormatHexList(const int* values, int count, CString& out);

    static int BuildLoginUrl(CString& url, const char* host, const char* accountId, const char* password,
                             const CArray<DWORD, DWORD>& serviceCodes, BOOL edition, BOOL https);
    static int BuildReadUrl(CString& url, const char* host, const char* accountId, const char* password,
                            const CArray<CAccountInfo, const CAccountInfo&>& messages, BOOL https);
    static int BuildReadUrlForIds(CString& url, const char* host, const char* accountId, const char* password,
                                  const CArray<int, int>& ids, BOOL https);
    static int BuildRegisterHeaders(CString& headers, const char* url, BOOL https);

    static int ParseLoginReply(const CStringArray& lines, CArray<CAccountInfo, const CAccountInfo&>& accounts,
                               CArray<CAccountInfo, const CAccountInfo&>& messages, BOOL edition, int* detail);
    static int ParseRegisterReply(const CStringArray& lines, int* detail);
    static int ParseTokenReply(const CStringArray& lines, ITokenReplySink& sink, int* detail);

    // Field readers over a NUL-terminated line; NULL means the end was reached.
    static const char* ReadDecimal(const char* p, DWORD& value, char separator);
    static const char* ReadHex(const char* p, DWORD& value, char separator);
    static const char* ReadField(const char* p, CString& text, char separator);
    static BOOL ReadDateTime(const char* text, int& year, int& month, int& day, int& hour, int& minute,
                             int& second);
    static int SplitText(const char* delimiter, const char* text, SPiece* pieces, int maximum);
    // Six letters of "poiuytrewqlkjhgfdsaz" and a terminator; FALSE (out untouched)
    // for a number past the six letters.
    static BOOL NumberToLetters(DWORD number, char out[7]);

    // Masks text (length bytes) with a running byte key led by the key byte.
    static void MaskText(const void* text, int length, BYTE key, BYTE* out);
    // Masks with the low byte of the tick count and seals through the sealing
    // library; FALSE when the library refuses (output as the library left it).
    static BOOL SealText(const void* text, int length, CString& out);
    static BOOL SealTextWith(const SSealingLibrary& library, const void* text, int length, BYTE key, CString& out);

    // Set to 0 by every login reply; filled in the edition form.
    static int ExtraValue;
    static BOOL ExtraValueSet;
    // The server's date and time of the last login reply: year, month, day,
    // hour, minute, second.
    static int ServerTime[6];
};
