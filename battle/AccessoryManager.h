// The accessory manager: range rings, target marks, name plates and
// balloons drawn over the world once a frame. A device object, so it hears of
// lost and reset devices.
#pragma once

#include "engine/device/DeviceMemory.h"

class CGameScene;

class CAccessoryManager : public CDXDeviceMemory
{
public:
    CAccessoryManager() : m_bStarted(FALSE), m_pScene(NULL), m_kindMask(0) {}

    void Init();
    void Release();
    void Draw(CDX3DDevice* device);
    BOOL IsStarted() const { return m_bStarted; }

    // Binds the manager to a world scene with the accessory kinds (bit n:
    // kind n) it shows there; the accessories themselves come with the
    // overlay renderers.
    void AttachScene(CGameScene* scene, DWORD kindMask);
    // Unbinds the scene when it is the bound one.
    void DetachScene(CGameScene* scene);
    CGameScene* GetScene() const { return m_pScene; }
    DWORD GetKindMask() const { return m_kindMask; }

    void OnLostDevice(CDX3DDevice* device) override { (void)device; }
    BOOL OnResetDevice(CDX3DDevice* device) override { (void)device; return TRUE; }
    void OnDestroyDevice(CDX3DDevice* device) override { (void)device; }

private:
    BOOL m_bStarted;
    CGameScene* m_pScene;
    DWORD m_kindMask;
};

CAccessoryManager& GetAccessoryManager();
