// Keeps the registered 2D draw links alive across device loss and rebuilds
// their dirty geometry once a frame before anything is drawn. The application
// owns exactly one; constructing it makes it the program-wide instance.
#pragma once

#include <map>

#include "engine/device/DeviceMemory.h"

class CDrawPrimitiveLink;

class CRestoreManager : public CDXDeviceMemory
{
public:
    CRestoreManager();
    ~CRestoreManager() override;

    // A link is registered by its owner when created and unregistered before
    // it is destroyed, with the program-wide manager (nothing when there is
    // none); removing one that is not registered does nothing.
    static void AddLink(CDrawPrimitiveLink* link);
    static void RemoveLink(CDrawPrimitiveLink* link);
    // Once a frame, before the frame is drawn: rebuilds what is dirty.
    void RefreshLinks();
    BOOL IsRegistered(CDrawPrimitiveLink* link) const { return m_links.count(link) != 0; }

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

private:
    std::map<CDrawPrimitiveLink*, CDrawPrimitiveLink*> m_links;
};

// The program-wide restore manager; NULL before one is constructed.
CRestoreManager* GetRestoreManager();
