#pragma once

#include "platform/engine/objects/LiveList.h"

namespace Kestrel::Engine {

class AudioListener;
class AudioSource;

// The audio of one runtime: the playing sources, the listener, its volume and pause.
class AudioSystem {
public:
    void Add(AudioSource& source) { sources_.Add(&source); }
    void Remove(AudioSource& source) { sources_.Remove(&source); }
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener) { listeners_.Remove(&listener); }
    // The first enabled listener, null when there is none.
    AudioListener* Listener() const;

    float ListenerVolume() const { return volume_; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return paused_; }
    void SetListenerPaused(bool paused) { paused_ = paused; }

    void Update(float unscaledDeltaTime);

private:
    LiveList<AudioSource> sources_;
    LiveList<AudioListener> listeners_;
    float volume_ = 1;
    bool paused_ = false;
};

}  // namespace Kestrel::Engine
