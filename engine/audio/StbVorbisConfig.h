// StbVorbisConfig — the one place that sets stb_vorbis's options before including it, so the
// implementation unit and its users agree. Internal to engine/audio.
#pragma once

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
