// The game's four drawing sets of 2D primitives. It lives with the
// application; the engine start starts it and hands it the settings of its
// first two sets.
#pragma once

#include "engine/device/DeviceMemory.h"

class CMvGraphicManager : public CDXDeviceMemory
{
public:
    enum { kDrawSetCount = 4 };

    CMvGraphicManager();
    ~CMvGraphicManager() override;

    // FALSE when its drawing sets cannot be made.
    BOOL Start();
    void Release();
    BOOL IsStarted() const { return m_bStarted; }
    // The settings of one drawing set.
    void SetDrawSetSettings(int set, int value1, int value2);

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

private:
    BOOL m_bStarted;
    int m_settings[kDrawSetCount][2];
};
