// The draw list of 3D objects for one frame: objects that the current camera
// can see are kept by depth, drawn opaque nearest first, then blended
// farthest first. The list only borrows the objects until Render.
#pragma once

#include <list>
#include <map>

#include "engine/objects/3DObject.h"

// What the scenes hand their visible objects to once per frame.
class I3DObjectRenderer
{
public:
    virtual void SetDevice(C3DDevice* device) = 0;
    virtual void Render() = 0;
    virtual void Add(I3DObject* object) = 0;
    virtual ~I3DObjectRenderer() {}
};

// The depth-sorted list. Subclasses that draw one pass only override Render
// and walk the kept objects themselves.
class C3DObjectRenderer : public I3DObjectRenderer
{
public:
    typedef std::multimap<float, I3DObject*> ObjectMap;

    C3DObjectRenderer() : m_pDevice(NULL) {}

    void SetDevice(C3DDevice* device) override { m_pDevice = device; }
    // Default 3D state; opaque pass nearest first with blending off, then the
    // translucent pass farthest first with blending on; the list is emptied.
    void Render() override;
    // Asks the object's CheckVisible; a visible object is kept under its depth
    // (equal depths keep their order of arrival).
    void Add(I3DObject* object) override;

    C3DDevice* GetDevice() const { return m_pDevice; }
    size_t GetCount() const { return m_objects.size(); }

protected:
    C3DDevice* m_pDevice;
    ObjectMap m_objects;
};

// Removes the first entry equal to the object; nothing when it is not listed.
void RemoveObjectFromList(std::list<I3DObject*>& list, I3DObject* object);
