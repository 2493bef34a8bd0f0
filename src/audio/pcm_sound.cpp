#include "audio/pcm_sound.h"

void make_sound_loop(PcmSound& sound) {
    if (sound.kind == PcmSound::Kind::Wav || sound.kind == PcmSound::Kind::OggVorbis) {
        sound.loop = true;
    }
}
