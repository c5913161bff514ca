// The product answers that every application object must give, filled in for
// tests and benchmarks: no code-page switches, fixed service codes and a login
// server that is never reached. Test applications derive from it over the
// layer they exercise.
#pragma once

const DWORD kTestServiceCode = 1510001;
const DWORD kTestServiceCodeAlt = 1510002;
const int kTestLoginPort = 7000;

template <class TBase>
class CTestProductApp : public TBase
{
public:
    explicit CTestProductApp(LPCTSTR name) : TBase(name) {}

    BOOL IsCodePageSwitch936() override { return FALSE; }
    BOOL IsCodePageSwitchAlt() override { return FALSE; }
    DWORD GetServiceCode() override { return kTestServiceCode; }
    DWORD GetServiceCodeAlt() override { return kTestServiceCodeAlt; }
    const char* GetLoginServerHost() override { return "login.example"; }
    int GetLoginServerPort() override { return kTestLoginPort; }
};
