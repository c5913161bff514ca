// Installs a device seam for the lifetime of the object and puts the previous
// one back afterwards.
#pragma once

#include "engine/DeviceSeam.h"

class CSeamScope
{
public:
    explicit CSeamScope(CDeviceSeam* seam) : m_pPrevious(SetDeviceSeam(seam)) {}
    ~CSeamScope() { SetDeviceSeam(m_pPrevious); }

private:
    CDeviceSeam* m_pPrevious;
};
