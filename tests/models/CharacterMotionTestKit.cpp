#include "tests/models/CharacterMotionTestKit.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "engine/model/ModelData.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"
#include "tests/data/TestData.h"

namespace
{
const UINT kMotionKind = 2;

CMotionData* LoadKitMotion(UINT id)
{
    char name[64];
    sprintf(name, "samples/motions/kit/%08x.bin", id);
    const std::vector<BYTE> bytes = ReadDataFile(name);
    if (bytes.empty())
        return NULL;
    CRefBuffer image;
    image.Allocate(static_cast<UINT>(bytes.size()));
    memcpy(image.GetData(), &bytes[0], bytes.size());
    CMotionData* motion;
    if (bytes.size() >= 4 && memcmp(&bytes[0], "TOD2", 4) == 0)
        motion = new CMotionDataTOD2;
    else
        motion = new CMotionDataFCV;
    if (!motion->Load(image))
    {
        C3DResource::Release(motion);
        return NULL;
    }
    return motion;
}
}  // namespace

CKitMotionResources::CKitMotionResources()
{
    ProvideEverything(TRUE);
    maker = [this](UINT kind, UINT id) -> C3DResource* {
        if (kind != kMotionKind)
        {
            // Everything else as the plain recording manager makes it.
            C3DResource* made = NULL;
            if (kind == kResModel)
                made = MakeBoxModel(D3DXVECTOR3(-10.0f, 0.0f, -10.0f),
                                    D3DXVECTOR3(10.0f, 20.0f + (id & 0xFF), 10.0f), 24);
            else if (kind == kResCharaTexture)
                made = new C3DResource();
            if (made)
                made->m_id = id;
            return made;
        }
        CMotionData* motion = LoadKitMotion(id);
        if (motion)
            m_made[id] = motion;
        return motion;
    };
}

CMotionData* CKitMotionResources::Made(UINT id)
{
    std::map<UINT, CMotionData*>::iterator it = m_made.find(id);
    return it != m_made.end() ? it->second : NULL;
}

CRecordingEffect::CRecordingEffect(int id)
    : effectId(id), attachment(NULL), point(-1), playing(FALSE), terminated(FALSE), plays(0)
{
    D3DXMatrixIdentity(&matrix);
}

void CRecordingEffect::SetMatrix(const D3DXMATRIX& m)
{
    matrix = m;
    calls.push_back("SetMatrix");
}

void CRecordingEffect::Attach(IAttachment* a, int p)
{
    attachment = a;
    point = p;
    calls.push_back("Attach");
}

void CRecordingEffect::Play()
{
    playing = TRUE;
    terminated = FALSE;
    ++plays;
    calls.push_back("Play");
}

void CRecordingEffect::Terminate()
{
    terminated = TRUE;
    calls.push_back("Terminate");
}

CRecordingEffectSystem::~CRecordingEffectSystem()
{
    for (CRecordingEffect* e : live)
        delete e;
}

IModelEffect* CRecordingEffectSystem::CreateEffectById(int effectId, DWORD)
{
    created.push_back(effectId);
    CRecordingEffect* e = new CRecordingEffect(effectId);
    live.push_back(e);
    return e;
}

void CRecordingEffectSystem::ReleaseEffect(IModelEffect* effect)
{
    std::vector<CRecordingEffect*>::iterator it = std::find(live.begin(), live.end(), effect);
    if (it == live.end())
        return;
    delete *it;
    live.erase(it);
    ++released;
}

void CRecordingEmitter::PlayAt(WORD id, WORD playTag, float x, float y, float z, int)
{
    soundId = id;
    tag = playTag;
    position = D3DXVECTOR3(x, y, z);
}

CRecordingEmitters::~CRecordingEmitters()
{
    SetModelSoundEmitters(NULL);
    for (CRecordingEmitter* e : live)
        delete e;
}

IModelSoundEmitter* CRecordingEmitters::Alloc()
{
    CRecordingEmitter* e = new CRecordingEmitter;
    live.push_back(e);
    return e;
}

void CRecordingEmitters::Free(IModelSoundEmitter* emitter)
{
    std::vector<CRecordingEmitter*>::iterator it = std::find(live.begin(), live.end(), emitter);
    if (it == live.end())
        return;
    delete *it;
    live.erase(it);
    ++freed;
}
