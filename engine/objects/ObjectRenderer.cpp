#include "engine/objects/ObjectRenderer.h"

#include <algorithm>

#include "engine/device/DX3DDevice.h"

void C3DObjectRenderer::Add(I3DObject* object)
{
    float depth = 0.0f;
    if (m_pDevice && object && object->CheckVisible(m_pDevice, &depth))
        m_objects.insert(std::make_pair(depth, object));
}

void C3DObjectRenderer::Render()
{
    if (m_pDevice)
    {
        m_pDevice->SetDefaultState();
        m_pDevice->SetAlphaBlendEnable(FALSE);
        // Depths are negative in front of the camera: the largest is the nearest.
        for (ObjectMap::reverse_iterator it = m_objects.rbegin(); it != m_objects.rend(); ++it)
            it->second->Render(m_pDevice);
        m_pDevice->SetAlphaBlendEnable(TRUE);
        for (ObjectMap::iterator it = m_objects.begin(); it != m_objects.end(); ++it)
            it->second->RenderTranslucent(m_pDevice);
    }
    m_objects.clear();
}

void RemoveObjectFromList(std::list<I3DObject*>& list, I3DObject* object)
{
    std::list<I3DObject*>::iterator it = std::find(list.begin(), list.end(), object);
    if (it != list.end())
        list.erase(it);
}
