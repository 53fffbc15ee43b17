/*
 * Plays clips through a fixed set of OpenAL sources made in Open. A voice is a growing number
 * noted beside the source that plays it, so once a source is taken for a new sound, the old number
 * matches nothing and calls with it have no effect. Each clip is uploaded to a buffer once and
 * stays there until Close. During a hold, m_heldPlaying remembers which sources are to sound when
 * it ends. A null m_context means the device is closed.
 */
#include "platform/audio/OpenAlSoundBackend.h"

#include <cstdlib>
#include <filesystem>

#include <AL/al.h>
#include <AL/alc.h>

OpenAlSoundBackend::~OpenAlSoundBackend() { Close(); }

bool OpenAlSoundBackend::Open(std::string& error) {
    // Without a sound card the ALSA and OSS drivers only print their failures;
    // the caller says once that there is no sound.
    if (!std::getenv("ALSOFT_DRIVERS") && !std::getenv("ALSOFT_CONF") && !std::filesystem::exists("/dev/snd"))
        setenv("ALSOFT_DRIVERS", "pulse,jack", 0);
    if (!std::getenv("ALSOFT_LOGLEVEL")) setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Undoes what was opened so far; the members are set further down, so Close will not free
        // these a second time.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device gives no context";
        return false;
    }
    m_device = device;
    m_context = context;
    alGenSources(SourceCount, m_sources);
    return true;
}

void OpenAlSoundBackend::Close() {
    if (!m_context) return;
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, and these
    // calls need the context, which therefore goes after them and before its device.
    alSourceStopv(SourceCount, m_sources);
    alDeleteSources(SourceCount, m_sources);
    for (const auto& [clip, buffer] : m_buffers) alDeleteBuffers(1, &buffer);
    m_buffers.clear();
    m_clips.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
    m_context = m_device = nullptr;
}

unsigned OpenAlSoundBackend::BufferOf(const AudioClipHandle& clip) {
    auto it = m_buffers.find(clip.get());
    if (it != m_buffers.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const WavFile& w = clip->wav;
    alBufferData(buffer, w.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, w.samples.data(),
                 static_cast<ALsizei>(w.samples.size() * sizeof(int16_t)), w.sampleRate);
    m_buffers[clip.get()] = buffer;
    // The map is keyed by a bare pointer. Keeping the clip alive stops its address from being
    // reused by another clip, which would then get this sound.
    m_clips.push_back(clip);
    return buffer;
}

int OpenAlSoundBackend::SourceIndex(int voice) const {
    // Play answers 0 when it starts nothing, so 0 must not match a source.
    if (voice <= 0) return -1;
    for (int i = 0; i < SourceCount; ++i)
        if (m_voiceOf[i] == voice) return i;
    return -1;
}

void OpenAlSoundBackend::Prepare(const AudioClipHandle& clip) {
    if (m_context && clip) BufferOf(clip);
}

int OpenAlSoundBackend::Play(const AudioClipHandle& clip, float volume, float pitch, bool loop) {
    if (!m_context || !clip) return 0;
    // A free source (a paused one is not), else the one that started longest
    // ago, a loop (the music, the wind) only when every source loops.
    int pick = -1;
    for (int i = 0; i < SourceCount && pick < 0; ++i) {
        ALint state = 0;
        alGetSourcei(m_sources[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) pick = i;
    }
    // The first pass skips loops and the second, reached when all of them loop, takes any. Voice
    // numbers grow, so the smallest started first: with voices 7, 4 (a loop) and 9, the first pass
    // picks 7.
    for (int pass = 0; pass < 2 && pick < 0; ++pass)
        for (int i = 0; i < SourceCount; ++i) {
            ALint looping = AL_FALSE;
            alGetSourcei(m_sources[i], AL_LOOPING, &looping);
            if ((pass == 0 && looping) || (pick >= 0 && m_voiceOf[i] >= m_voiceOf[pick])) continue;
            pick = i;
        }
    const ALuint s = m_sources[pick];
    // OpenAL does not let a playing or paused source change its buffer.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
    alSourcef(s, AL_GAIN, volume);
    // OpenAL accepts pitches above zero only, so 0 and negative values become 0.01.
    alSourcef(s, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Position zero relative to the listener: distance does not weaken the sound.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcePlay(s);
    // A sound begun during a hold is paused at once. A paused source is one that HoldAll can
    // resume and that the search above does not take for free.
    if (m_holding) alSourcePause(s);
    m_heldPlaying[pick] = m_holding;
    m_voiceOf[pick] = m_nextVoice;
    return m_nextVoice++;
}

void OpenAlSoundBackend::Stop(int voice) {
    const int i = SourceIndex(voice);
    if (i >= 0) alSourceStop(m_sources[i]);
}

void OpenAlSoundBackend::Pause(int voice, bool paused) {
    const int i = SourceIndex(voice);
    if (i < 0) return;
    ALint state = 0;
    alGetSourcei(m_sources[i], AL_SOURCE_STATE, &state);
    if (m_holding) {
        // Stays stopped for now; what it is to do when let go changes.
        if (state == AL_PAUSED) m_heldPlaying[i] = !paused;
        return;
    }
    if (paused && state == AL_PLAYING) alSourcePause(m_sources[i]);
    if (!paused && state == AL_PAUSED) alSourcePlay(m_sources[i]);
}

void OpenAlSoundBackend::HoldAll(bool held) {
    if (!m_context || held == m_holding) return;
    m_holding = held;
    for (int i = 0; i < SourceCount; ++i) {
        ALint state = 0;
        alGetSourcei(m_sources[i], AL_SOURCE_STATE, &state);
        if (held) {
            // A sound its owner had already paused is noted as false, so it stays paused when the
            // hold ends.
            m_heldPlaying[i] = state == AL_PLAYING;
            if (m_heldPlaying[i]) alSourcePause(m_sources[i]);
        } else if (m_heldPlaying[i] && state == AL_PAUSED) {
            // Resumes just what is still paused: a sound stopped during the hold must not start
            // again.
            alSourcePlay(m_sources[i]);
        }
        if (!held) m_heldPlaying[i] = false;
    }
}

bool OpenAlSoundBackend::IsPlaying(int voice) const {
    const int i = SourceIndex(voice);
    if (i < 0) return false;
    ALint state = 0;
    alGetSourcei(m_sources[i], AL_SOURCE_STATE, &state);
    // A paused voice counts as not playing, whether Pause or a hold paused it.
    return state == AL_PLAYING;
}

void OpenAlSoundBackend::SetVolume(int voice, float volume) {
    const int i = SourceIndex(voice);
    if (i >= 0) alSourcef(m_sources[i], AL_GAIN, volume);
}

void OpenAlSoundBackend::SetOutputGain(float gain) {
    // The listener's gain scales the whole output and leaves each source's own volume as it was.
    if (m_context) alListenerf(AL_GAIN, gain);
}

void OpenAlSoundBackend::SetPitch(int voice, float pitch) {
    const int i = SourceIndex(voice);
    if (i >= 0) alSourcef(m_sources[i], AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
}
