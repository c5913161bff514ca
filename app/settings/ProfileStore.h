// Where the settings read and write their profile values: the application's
// registry profile, or another store installed for tests and tools.
#pragma once

class IProfileStore
{
public:
    virtual ~IProfileStore() {}
    virtual int GetInt(LPCSTR section, LPCSTR key, int defaultValue) = 0;
    virtual void WriteInt(LPCSTR section, LPCSTR key, int value) = 0;
    // Empty when missing.
    virtual CString GetString(LPCSTR section, LPCSTR key) = 0;
    virtual void WriteString(LPCSTR section, LPCSTR key, LPCSTR value) = 0;
};

// The store in force (never NULL): the application's profile by default.
IProfileStore* GetProfileStore();
// NULL goes back to the application's profile. Returns the previous store.
IProfileStore* SetProfileStore(IProfileStore* store);
