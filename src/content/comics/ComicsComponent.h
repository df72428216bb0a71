#pragma once

#include <memory>
#include <string>

#include "content/comics/ComicsData.h"
#include "content/records/ComicsState.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Cobbleton::Content {

class ShowComicsActionData;

// A requested comic, one entity each.
struct ComicsComponent {
    std::string comicsId;
    ComicsData comicsData;
    // Whether it waits until the screen has faded out completely.
    bool shouldFadeOut = true;
    // The last step the player completed.
    int completedStepIndex = 0;
};

// Compared with the shown list and recorded as started.
struct ComicsPreparedFlag {};

// On screen: the presentation, which ends with the comics id.
struct PlayingComicsComponent {
    Kestrel::Task<std::string> task;
};

// Closed by the player (or by a failed presentation).
struct DismissComicsComponent {
    bool isSkipped = false;
};

// A request ended (dismissed, or skipped as shown already); published for the next frame.
struct ComicsCompleteEvent {
    std::string comicsId;
};

// A tile's comic action, built ahead of the opening.
struct LoadShowComicsActionRequest {
    std::shared_ptr<ShowComicsActionData> data;
    Kestrel::CancellationToken destroyToken;
};

// A comic interrupted by a restart, loaded and waiting for the world to be ready.
struct LoadComicsComponent {
    ComicsState comicsState;
    std::shared_ptr<Kestrel::Engine::GameObject> comicsPrefab;
    std::shared_ptr<Audio::MusicCue> musicCue;  // or none
};

}  // namespace Cobbleton::Content
