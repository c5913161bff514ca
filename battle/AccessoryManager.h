// The accessory manager: range rings, target marks, name plates and
// balloons drawn over the world once a frame. A device object, so it hears of
// lost and reset devices.
#pragma once

#include "engine/device/DeviceMemory.h"

class CAccessoryManager : public CDXDeviceMemory
{
public:
    CAccessoryManager() : m_bStarted(FALSE) {}

    void Init();
    void Release();
    void Draw(CDX3DDevice* device);
    BOOL IsStarted() const { return m_bStarted; }

    void OnLostDevice(CDX3DDevice* device) override { (void)device; }
    BOOL OnResetDevice(CDX3DDevice* device) override { (void)device; return TRUE; }
    void OnDestroyDevice(CDX3DDevice* device) override { (void)device; }

private:
    BOOL m_bStarted;
};

CAccessoryManager& GetAccessoryManager();
