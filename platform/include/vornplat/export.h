// Visibility of the platform layer's own interface.
#pragma once

#define VORN_PLAT_API __attribute__((visibility("default")))
