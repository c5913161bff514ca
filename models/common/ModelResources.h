// How the models reach the application's resources: the resource manager's
// synchronous acquire and asynchronous request by kind, and the application's
// asynchronous-read switch that the immediate-loading bracket turns off. The
// application installs its implementation at start-up; without one nothing
// is acquired and every request fails at once.
#pragma once

#include <windows.h>

class C3DResource;
class IResourceRequest;

// The resource manager kinds the models use.
enum EModelResourceKind
{
    kResShipTexture = 0,
    kResModel = 1,
    kResClothSim = 3,
    kResShipEffectPositions = 5,
    kResCharaTexture = 7,
};

// Resource id families (upper 16 bits) of the character models.
const UINT kResIdCharaModel = 0x10000;
const UINT kResIdCharaTexture = 0x650000;
const UINT kResIdClothSim = 0x960000;
const UINT kResIdBodyMotion = 0xC90000;
const UINT kResIdFaceMotion = 0xCA0000;
const UINT kResIdNone = 0xFFFFFFFF;

class IModelResources
{
public:
    virtual ~IModelResources() {}
    // The resource with one reference for the caller, or NULL.
    virtual C3DResource* Acquire(UINT kind, UINT id) = 0;
    virtual void Request(UINT kind, UINT id, IResourceRequest* requester) = 0;
    virtual void Cancel(UINT kind, IResourceRequest* requester) = 0;
    // The application's asynchronous file reads (on by default).
    virtual BOOL GetAsyncReads() const = 0;
    virtual void SetAsyncReads(BOOL on) = 0;
};

// NULL when none is installed.
IModelResources* GetModelResources();
void SetModelResources(IModelResources* resources);

// Acquire through the installed resources; NULL without them.
C3DResource* AcquireModelResource(UINT kind, UINT id);

// Immediate loading: asynchronous reads are switched off for the life of
// the bracket and the previous setting restored at its end, so that model
// changes inside it complete before the bracket ends.
class CImmediateLoading
{
public:
    explicit CImmediateLoading(BOOL active = TRUE);
    ~CImmediateLoading();

private:
    CImmediateLoading(const CImmediateLoading&);
    CImmediateLoading& operator=(const CImmediateLoading&);

    BOOL m_active;
    BOOL m_previous;
};
