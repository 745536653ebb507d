// TEMPORARY stub until the SDL backend lands.
#include "platform/sdl/sdl_backend.h"
