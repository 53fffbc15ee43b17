/*
 * Joins the input's surface list while the component is enabled, and hands each press or release
 * on to the bound call as a bool.
 */
#include "platform/input/TouchSurface.h"

#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"

void TouchSurface::Touch(bool pressed) { m_onTouch.Run(CallArg(pressed)); }

void TouchSurface::OnEnable() { Engine::Get().GetInput().AddSurface(this); }

void TouchSurface::OnDisable() { Engine::Get().GetInput().RemoveSurface(this); }

void TouchSurface::RegisterType() {
    TypeRegistry::Instance().Register<TouchSurface>("TouchSurface").Field("m_onTouch", &TouchSurface::m_onTouch);
}
