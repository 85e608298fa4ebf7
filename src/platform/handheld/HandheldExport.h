#pragma once
// What the handheld library makes visible to the programs and plug-ins that
// link it; everything else stays inside.

#if defined(VEXA_HANDHELD_BUILDING)
#define VEXA_HANDHELD_API __attribute__((visibility("default")))
#else
#define VEXA_HANDHELD_API
#endif
