#pragma once

// The ease functions of the animations.
#include "Kit/Animations/EaseFunctions/Linear.h"
#include "Kit/Animations/EaseFunctions/Sin.h"
