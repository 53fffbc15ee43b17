#pragma once

// How RigidBody::AddForce changes the velocity; dt is the fixed step, m the mass.
enum class ForceMode {
    Force,           // continuous over one step: dv = F * dt / m
    Impulse,         // dv = F / m
    Acceleration,    // dv = a * dt, whatever the mass
    VelocityChange,  // dv = v, whatever the mass
};
