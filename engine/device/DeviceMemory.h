// Base of every object that owns Direct3D resources which do not survive a
// device reset. It sits in the device's object list and is told when the
// device is lost, reset or destroyed (oldest registered object first).
#pragma once

#include "engine/device/LinkedList.h"

class CDX3DDevice;

class CDXDeviceMemory : public CLinkedListItem
{
public:
    CDXDeviceMemory() {}
    virtual ~CDXDeviceMemory() { Remove(); }

    // Before a reset or recreation: release default-pool and device resources.
    virtual void OnLostDevice(CDX3DDevice* device) = 0;
    // After a successful reset and after the render states were sent again;
    // FALSE when the object could not rebuild its resources.
    virtual BOOL OnResetDevice(CDX3DDevice* device) = 0;
    // At device shutdown: release every Direct3D resource. The object stays
    // alive; the device unlinks it after the call.
    virtual void OnDestroyDevice(CDX3DDevice* device) = 0;
};
