#pragma once
#include <functional>

// Called once when the next effect of a processor ends; combined values call
// their parts in the order they were combined.
using EffectCallBack = std::function<void()>;
