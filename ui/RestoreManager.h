// The owner of the 2D draw links: the interface objects that must be rebuilt
// when the device is lost or reset. Constructing it makes it the program-wide
// instance.
#pragma once

#include "engine/device/DeviceMemory.h"

class CRestoreManager : public CDXDeviceMemory
{
public:
    CRestoreManager();
    ~CRestoreManager() override;

    // Draws the links queued for this frame.
    void DrawLinks();

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;
};

// The program-wide restore manager; NULL before one is constructed.
CRestoreManager* GetRestoreManager();
