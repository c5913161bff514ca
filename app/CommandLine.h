// The command line: the launcher's login parameter (with an optional "mrv:"
// URL-scheme prefix) and its flag parameter "a:", whose text is a sealed
// word-cipher record of the launcher address.
#pragma once

// Check value of a plain text: the bytes after the last full word, put
// together little-endian, XORed with every full little-endian word.
UINT XorFold(UINT length, const BYTE* data);

// Deciphers a word-cipher record of recordBytes bytes into out. On entry
// *length is the capacity of out, on return the length of the plain text.
// FALSE, with nothing written, when the record is shorter than its header,
// its text words and its check word, or its text does not fit out; otherwise
// the result is whether the check word matches.
BOOL DecodeCryptRecord(const BYTE* record, UINT recordBytes, char* out, UINT* length);

// Where the game's command-line class hands the launcher's login parameter.
class ILauncherParameterSink {
public:
    virtual void SetLauncherParameter(const char* parameter) = 0;

protected:
    ~ILauncherParameterSink() {}
};

// The online layer's command line: the flag parameter "a:".
class CMMORPGBaseCommandLineInfo : public CCommandLineInfo {
public:
    CMMORPGBaseCommandLineInfo();
    virtual ~CMMORPGBaseCommandLineInfo();

    virtual void ParseParam(const char* param, BOOL isFlag, BOOL isLast);

    const CString& GetLauncherAddress() const { return m_launcherAddress; }

protected:
    CString m_launcherAddress;
};

// The game's command line: hands the plain launcher parameter to the
// application and passes flag parameters on without their first character.
class CMvCmdLineInfo : public CMMORPGBaseCommandLineInfo {
public:
    explicit CMvCmdLineInfo(ILauncherParameterSink* application);
    virtual ~CMvCmdLineInfo();

    virtual void ParseParam(const char* param, BOOL isFlag, BOOL isLast);

private:
    ILauncherParameterSink* m_application;
    // Kept for the launcher's record layout; nothing sets or reads them.
    CString m_reserved[4];
    DWORD m_reservedValues[3];
};
