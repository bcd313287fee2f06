/*
 * Plays a clip and overlapping one-shots on the channels or music stream that Audio assigns to
 * this source's id. Awake has to run first, since it fetches the module and the id. Play starts
 * the clip at once or leaves it pending for Update, which also passes volume changes on to the
 * mixer. Channels and the music stream are shared by the whole game and can pass to another
 * source, so ownership is checked before a playing sound is changed.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace engine {

void AudioSource::Awake() {
    m_audio = &runtime().Module<Audio>();
    m_id = m_audio->NewSourceId();
}

void AudioSource::Update() {
    // A pause holds back a pending start too; the clip then begins in the first Update after
    // UnPause.
    if (m_startPending && !m_paused && !m_audio->Pending()) {
        m_startPending = false;
        // Another source may have asked for the music since.
        if (clip && (!m_clipIsMusic || m_audio->ClaimsMusic(m_id))) StartClip();
    }
    ApplyVolume();
}

void AudioSource::OnDisable() {
    Stop();
}

// Converts to the mixer's 0..128 range, rounding to nearest: volume 0.7 at scale 1 gives 89.6, so
// 90. A scale above 1 can lift a quiet source, but the result is capped: volume 0.5 at scale 3
// gives 192, so 128.
int AudioSource::MixVolume(float scale) const {
    if (mute) return 0;
    const float v = std::clamp(volume, 0.f, 1.f) * std::max(scale, 0.f) * float(MIX_MAX_VOLUME);
    return std::min(int(v + 0.5f), MIX_MAX_VOLUME);
}

void AudioSource::ApplyVolume() {
    const int v = MixVolume(1.f);
    // The applied value is recorded only while mixing, so a change made earlier is not lost: the
    // comparison fails again on a later frame.
    if (v == m_appliedVolume || !m_audio->Mixing()) return;
    m_appliedVolume = v;
    if (m_clipIsMusic && m_audio->OwnsMusic(m_id)) Mix_VolumeMusic(v);
    if (m_clipActive && m_audio->OwnsChannel(m_id, m_channel)) Mix_Volume(m_channel, v);
    for (const Shot& s : m_shots)
        if (m_audio->OwnsChannel(m_id, s.channel))
            Mix_Volume(s.channel, MixVolume(s.scale * m_duck));
}

void AudioSource::DuckShots() {
    float sum = 0.f;
    for (const Shot& s : m_shots) sum += s.peak * std::max(s.scale, 0.f);
    sum *= std::clamp(volume, 0.f, 1.f);
    // Two shots of peak 0.8 at full volume sum to 1.6; with a limit of 1 the duck is 1 / 1.6 =
    // 0.625, so each plays at mixer volume 80 and together they reach 1.
    m_duck = peakLimit > 0.f && sum > peakLimit ? peakLimit / sum : 1.f;
    if (!m_audio->Mixing()) return;
    for (const Shot& s : m_shots)
        if (m_audio->OwnsChannel(m_id, s.channel))
            Mix_Volume(s.channel, MixVolume(s.scale * m_duck));
}

// Ownership comes first because the channel number may by now belong to another source's sound.
// Mix_Playing also counts paused channels, so held one-shots are not dropped from the list by
// PlayOneShot.
bool AudioSource::ChannelPlaying(int channel) const {
    return m_audio->OwnsChannel(m_id, channel) && Mix_Playing(channel) != 0;
}

void AudioSource::Play() {
    if (!m_audio || !IsActiveAndEnabled()) {
        Log::Warning("The audio source on " + gameObject().Name() +
                     " is inactive; Play is ignored");
        return;
    }
    if (!clip) {
        Log::Warning("The audio source on " + gameObject().Name() + " has no clip to play");
        return;
    }
    // This resets the clip flags, so it has to come before they are set below.
    StopClip();  // one-shots go on
    m_audio->Prepare();
    m_clipActive = true;
    m_clipIsMusic = music;
    if (m_audio->Pending()) {
        m_startPending = true;
        if (music) m_audio->m_musicOwner = m_id;  // a later music request takes it over
        return;
    }
    StartClip();
}

void AudioSource::StartClip() {
    // Recorded here so that the next ApplyVolume does not send the same volume again.
    m_appliedVolume = MixVolume(1.f);
    if (m_clipIsMusic)
        m_audio->PlayMusic(m_id, clip->Music(), loop ? -1 : 0, m_appliedVolume);
    else
        m_channel = m_audio->PlayChunk(m_id, clip->Chunk(), loop ? -1 : 0, m_appliedVolume);
}

void AudioSource::StopClip() {
    if (!m_audio) return;
    // The claim is tested rather than ownership, so that a music request still waiting for the
    // output is withdrawn as well; there is nothing to halt in that case.
    if (m_clipIsMusic && m_audio->ClaimsMusic(m_id)) {
        if (m_audio->Mixing()) Mix_HaltMusic();
        m_audio->m_musicOwner = 0;
    }
    if (m_audio->OwnsChannel(m_id, m_channel)) Mix_HaltChannel(m_channel);
    m_channel = -1;
    m_clipActive = false;
    m_clipIsMusic = false;
    m_startPending = false;
}

void AudioSource::Stop() {
    if (!m_audio) return;
    StopClip();
    for (const Shot& s : m_shots)
        if (m_audio->OwnsChannel(m_id, s.channel)) Mix_HaltChannel(s.channel);
    m_shots.clear();
    m_paused = false;
}

void AudioSource::Pause() {
    if (!m_audio || m_paused) return;
    m_paused = true;
    if (m_clipIsMusic && m_audio->OwnsMusic(m_id)) Mix_PauseMusic();
    if (m_audio->OwnsChannel(m_id, m_channel)) Mix_Pause(m_channel);
    for (const Shot& s : m_shots)
        if (m_audio->OwnsChannel(m_id, s.channel)) Mix_Pause(s.channel);
}

void AudioSource::UnPause() {
    if (!m_audio || !m_paused) return;
    m_paused = false;
    if (m_clipIsMusic && m_audio->OwnsMusic(m_id)) Mix_ResumeMusic();
    if (m_audio->OwnsChannel(m_id, m_channel)) Mix_Resume(m_channel);
    for (const Shot& s : m_shots)
        if (m_audio->OwnsChannel(m_id, s.channel)) Mix_Resume(s.channel);
}

bool AudioSource::IsPlaying() const {
    if (!m_audio || m_paused) return false;
    // A waiting effect counts as playing, but waiting music does so only until another source
    // claims the stream.
    if (m_startPending) return !m_clipIsMusic || m_audio->ClaimsMusic(m_id);
    // Without a mixer nothing has a length: only a looping clip is taken to be sounding.
    if (!m_audio->Mixing()) return m_clipActive && loop;
    if (m_clipActive && clip) {
        if (m_clipIsMusic) {
            if (m_audio->OwnsMusic(m_id) && Mix_PlayingMusic()) return true;
        } else if (ChannelPlaying(m_channel) && Mix_GetChunk(m_channel) == clip->Chunk()) {
            return true;
        }
    }
    return std::any_of(m_shots.begin(), m_shots.end(),
                       [this](const Shot& s) { return ChannelPlaying(s.channel); });
}

void AudioSource::PlayOneShot(const AudioClip& effect, float volumeScale) {
    if (!m_audio || !IsActiveAndEnabled()) {
        Log::Warning("The audio source on " + gameObject().Name() +
                     " is inactive; PlayOneShot is ignored");
        return;
    }
    // Peak() and Chunk() decode only while the mixer runs, so the output is prepared before either
    // is called.
    m_audio->Prepare();
    // Finished shots have to go before the levels are summed, or they would turn down the new one.
    std::erase_if(m_shots, [this](const Shot& s) { return !ChannelPlaying(s.channel); });
    // Ducked with those already sounding before it starts, so no sample goes over the limit.
    m_shots.push_back({-1, volumeScale, effect.Peak()});
    DuckShots();
    const int channel =
        m_audio->PlayChunk(m_id, effect.Chunk(), 0, MixVolume(volumeScale * m_duck));
    // The new entry had no channel while DuckShots ran; it gets one now, or is removed if nothing
    // plays.
    if (channel >= 0)
        m_shots.back().channel = channel;
    else
        m_shots.pop_back();
}

}  // namespace engine
