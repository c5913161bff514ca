#include "platform/pch.h"

#include "environment/weather/WeatherController.h"

CWeatherController::CWeatherController() : m_rainAmount(0.0f), m_bRipples(FALSE), m_mode(0) {}

CWeatherController::~CWeatherController() {}

BOOL CWeatherController::Create(C3DDevice* device, BOOL splashes, int mode)
{
    (void)device;
    // Rain and snow particles come with the weather renderer; the ripple
    // layer is remembered so that the option switches keep working.
    m_mode = mode;
    m_bRipples = splashes ? TRUE : FALSE;
    return TRUE;
}

void CWeatherController::Release(C3DDevice* device)
{
    (void)device;
    m_bRipples = FALSE;
}

void CWeatherController::ResetNow()
{
    m_rainAmount = 0.0f;
}

void CWeatherController::CreateRippleLayer(C3DDevice* device)
{
    (void)device;
    m_bRipples = TRUE;
}

void CWeatherController::DestroyRippleLayer()
{
    m_bRipples = FALSE;
}

void CWeatherController::Update(float dt, BOOL raining)
{
    (void)dt;
    (void)raining;
}

void CWeatherController::Render(C3DDevice* device)
{
    (void)device;
}

void CWeatherController::RenderRipples(C3DDevice* device)
{
    (void)device;
}
