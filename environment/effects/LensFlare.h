// The lens flare: up to seven kinds of elements along the axis from the sun
// through the screen centre, kept in order of position. Until its texture
// is built it draws nothing.
#pragma once

#include <d3dx9math.h>

class C3DDevice;

class CLensFlare
{
public:
    static const int kKindCount = 7;

    struct SElement {
        int kind;
        float position;
        float size;
        float fourth;
        D3DXCOLOR colour;
    };

    CLensFlare();
    ~CLensFlare();

    BOOL Create(C3DDevice* device, float factor);
    // FALSE for a kind of 7 or more.
    BOOL AddFlare(int kind, float position, float size, float fourth, const D3DXCOLOR& colour);
    void Render(C3DDevice* device, const D3DXVECTOR4& lightDirection, float size1, float size2, float strength);

    int GetElementCount() const { return (int)m_elements.GetSize(); }
    const SElement& GetElement(int index) const { return m_elements[index]; }

private:
    CArray<SElement, const SElement&> m_elements;
    float m_factor;
};
