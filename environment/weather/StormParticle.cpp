#include "platform/pch.h"

#include "environment/weather/StormParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EffectSystem.h"
#include "engine/objects/EngineMath.h"
#include "environment/ocean/Ocean.h"
#include "environment/weather/FallParticle.h"
#include "environment/weather/WeatherController.h"
#include "models/common/ModelResources.h"
#include "models/common/ModelTables.h"

namespace
{
const UINT kStormTextureKind = 0;  // the application's texture resources
const UINT kStormTextureIds = 0x02010000;
const float kStormHover = 200.0f;
const float kStormSpawnLift = 500.0f;
const float kStormTravel = 6000.0f;
const float kStormWindSpeed = 100.0f;
const float kStormMaxAlpha = 0.07f;  // of 255: 17 at most
const float kStormPi = 3.14159265358979f;

float StormHeight(COcean* ocean, const D3DXVECTOR4& position)
{
    return ocean ? ocean->GetHeight(position) : 0.0f;
}
}  // namespace

const float CStormParticle::kSpriteWidth = 27000.0f;
const float CStormParticle::kSpriteHeight = 7000.0f;
const float CStormParticle::kWaitSeconds = 25.0f;

CStormParticle::SStormParticle::SStormParticle() : life(0.0f), speedFactor(0.0f), travel(0.0f)
{
    sprite.item.kind = 0;
    sprite.item.priority = 0;
    sprite.item.reserved = 0;
    sprite.item.sortKey = 0;
    sprite.item.reserved2 = 0;
    sprite.item.next = NULL;
    sprite.colour[0] = sprite.colour[1] = sprite.colour[2] = sprite.colour[3] = 0;
    sprite.width = sprite.height = sprite.spare = 0.0f;
    sprite.rect[0] = sprite.rect[1] = sprite.rect[2] = sprite.rect[3] = 0.0f;
    sprite.position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

CStormParticle::CStormParticle()
    : m_count(0), m_intensity(0.0f), m_bStormy(FALSE), m_radius(0.0f), m_delay(0.0f), m_textureHandle(-1),
      m_pEffectSystem(NULL)
{
    static const float kCells[4][4] = {
        {0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f, 1.0f}};
    memcpy(m_cells, kCells, sizeof(m_cells));
}

CStormParticle::~CStormParticle()
{
    if (m_textureHandle >= 0 && m_pEffectSystem)
        m_pEffectSystem->ReleaseTexture(m_textureHandle / 1024);
    m_sprites.clear();
}

BOOL CStormParticle::Create(float radius, CEffectSystem* effectSystem, UINT count)
{
    if (!effectSystem)
        return FALSE;
    m_pEffectSystem = effectSystem;
    m_count = count;
    m_radius = radius;
    SEffectTableEntry entry;
    if (!GetEffectTableEntry(&entry, kEffectEntry) || entry.textureNumber == 0xFFFF)
        return FALSE;
    C3DResource* texture = AcquireModelResource(kStormTextureKind, kStormTextureIds | entry.textureNumber);
    const int slot = effectSystem->RegisterTexture(texture);
    // The effect system keeps its own reference.
    if (texture)
        C3DResource::Release(texture);
    if (slot < 0)
        return FALSE;
    m_textureHandle = slot * 1024 + (entry.value & 0xFF);
    m_sprites.assign(count, SStormParticle());
    for (SStormParticle& p : m_sprites)
    {
        p.sprite.item.reserved = 1;
        p.sprite.item.sortKey = (WORD)(m_textureHandle & 0xFFFF);
        p.sprite.colour[0] = p.sprite.colour[1] = p.sprite.colour[2] = 255;
        p.sprite.width = kSpriteWidth;
        p.sprite.height = kSpriteHeight;
    }
    return TRUE;
}

void CStormParticle::Spawn(SStormParticle& p, const D3DXVECTOR4& player, const D3DXVECTOR4& wind, COcean* ocean)
{
    const float angle = FallRandom() * 2.0f * kStormPi;
    const float distance = fabsf(cosf((float)(rand() & 0x7FFF))) * m_radius;
    // The full turn from the half-angle sine and cosine, so that the spray
    // lies all around the player.
    float hs = 0.0f, hc = 1.0f;
    SinCosHalfAngle(&hs, &hc, angle);
    const float c = 1.0f - 2.0f * hs * hs, s = 2.0f * hs * hc;
    const D3DXVECTOR4 axis(0.0f, 1.0f, 0.0f, 0.0f);
    const D3DXVECTOR4 reach(wind.x * distance, 0.0f, wind.z * distance, wind.w * distance);
    D3DXVECTOR4 offset;
    VectorRotateAxis(&offset, &axis, &reach, c, s);
    D3DXVECTOR4 position(player.x + offset.x, player.y + offset.y, player.z + offset.z, 1.0f);
    position.y = StormHeight(ocean, position) + kStormHover + FallRandom() * kStormSpawnLift;
    p.sprite.position = position;
    p.speedFactor = 1.0f;
    p.sprite.colour[3] = 0;
    p.life = 1.0f;
    memcpy(p.sprite.rect, m_cells[0], sizeof(p.sprite.rect));
    p.travel = (FallRandom() * 0.4f + 0.8f) * kStormTravel;
}

void CStormParticle::Update(float dt, COcean* ocean)
{
    SWeatherInputs in;
    ReadWeatherInputs(&in);
    const DWORD code = in.CurrentCode();
    BYTE level = in.windLevel;
    if (in.landBattle)
        level = in.fieldWind;
    else if (in.overridden)
        level = in.overrideWind;
    const D3DXVECTOR4& wind = in.windDirection;
    m_bStormy = (code == 4 || code == 5);
    const D3DXVECTOR4& player = in.playerPosition;

    if (!m_bStormy)
        m_delay = 0.0f;
    if (m_intensity == 0.0f && !m_bStormy)
        return;
    if (m_bStormy && m_delay < kWaitSeconds)
    {
        m_delay += dt;
        return;
    }
    m_intensity += (m_bStormy ? dt : -dt) / kWaitSeconds;
    m_intensity = std::min(std::max(m_intensity, 0.0f), 1.0f);

    const float r2 = m_radius * m_radius;
    for (SStormParticle& p : m_sprites)
    {
        D3DXVECTOR4& pos = p.sprite.position;
        const float dx = pos.x - player.x, dz = pos.z - player.z;
        if (dx * dx + dz * dz > r2 || p.life <= 0.0f)
        {
            Spawn(p, player, wind, ocean);
            continue;
        }
        const float step = (float)level * dt * p.speedFactor * kStormWindSpeed;
        pos = D3DXVECTOR4(pos.x + wind.x * step, pos.y, pos.z + wind.z * step, 1.0f);
        pos.y = StormHeight(ocean, pos) + kStormHover;
        p.life = std::max(p.life - step / p.travel, 0.0f);
        // The image changes every quarter second of remaining drift time.
        UINT cell = 0;
        const float rate = p.speedFactor * (float)level * kStormWindSpeed;
        if (rate > 0.0f)
            cell = (UINT)(p.life * p.travel * 4.0f / rate) & 3;
        memcpy(p.sprite.rect, m_cells[cell], sizeof(p.sprite.rect));
        p.sprite.colour[3] = (BYTE)(int)((1.0f - fabsf(2.0f * p.life - 1.0f)) * 255.0f * m_intensity * kStormMaxAlpha);
    }
}

void CStormParticle::Render(C3DDevice* device)
{
    if (m_intensity == 0.0f || !device || !device->GetCamera() || !m_pEffectSystem)
        return;
    const CCamera* camera = device->GetCamera();
    const CViewFrustum& frustum = device->GetViewFrustum();
    for (SStormParticle& p : m_sprites)
    {
        if (!(p.life > 0.0f))
            continue;
        const D3DXVECTOR4 position(p.sprite.position.x, p.sprite.position.y, p.sprite.position.z, 1.0f);
        // Half-size extents, as the point test takes them.
        if (!frustum.IsRectVisible(&position, 2.0f * p.sprite.width, 2.0f * p.sprite.height))
            continue;
        D3DXVECTOR4 pv;
        D3DXVec4Transform(&pv, &position, &camera->GetViewMatrix());
        m_pEffectSystem->Submit(&p.sprite.item, -pv.z / camera->GetFar());
    }
}
