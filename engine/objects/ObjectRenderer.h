// The draw list of 3D objects for one frame: objects that the current camera
// can see are kept by depth, drawn opaque nearest first, then blended
// farthest first. The list only borrows the objects until Render.
#pragma once

#include <list>
#include <map>

#include "engine/objects/3DObject.h"

class C3DObjectRenderer
{
public:
    explicit C3DObjectRenderer(C3DDevice* device) : m_pDevice(device) {}

    // Asks the object's CheckVisible; a visible object is kept under its depth.
    void Add(I3DObject* object);
    void Render();
    size_t GetCount() const { return m_objects.size(); }

private:
    C3DDevice* m_pDevice;
    std::multimap<float, I3DObject*> m_objects;
};

// Removes the first entry equal to the object; nothing when it is not listed.
void RemoveObjectFromList(std::list<I3DObject*>& list, I3DObject* object);
