/*
 * Calls the static RegisterType of ten component classes, one after the other. WindSound's, for
 * one, enters the class and its tunable fields in TypeRegistry under their names.
 */
#include "hero/HeroTypes.h"

#include "hero/CameraController.h"
#include "hero/CameraScaler.h"
#include "hero/DustEffect.h"
#include "hero/HandsTrail.h"
#include "hero/Hero.h"
#include "hero/Ghost.h"
#include "hero/HeroBooster.h"
#include "hero/HeroMoveForward.h"
#include "hero/HeroShadow.h"
#include "hero/WindSound.h"

void RegisterHeroTypes() {
    Hero::RegisterType();
    HeroMoveForward::RegisterType();
    HeroBooster::RegisterType();
    HandsTrail::RegisterType();
    DustEffect::RegisterType();
    HeroShadow::RegisterType();
    CameraController::RegisterType();
    CameraScaler::RegisterType();
    WindSound::RegisterType();
    Ghost::RegisterType();
}
