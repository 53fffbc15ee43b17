/*
 * Gives each object a life record of its own, cleared on destruction.
 */
#include "platform/core/Object.h"

Object::Object() : m_life(std::make_shared<ObjectLife>()) { m_life->object = this; }

Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) { return *this; }

Object::~Object() { m_life->object = nullptr; }
