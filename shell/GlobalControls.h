#pragma once
// The application controller: the transport button over the global undo history and the name of
// the front work-area window that it shares with the components below it (AppControls).

#include <memory>

#include "workspace/AppControls.h"

class Kovra;

namespace engine {
class Image;
class Picture;
}  // namespace engine

class GlobalControls : public AppControls {
public:
    void Play() override;
    void Stop(bool calledFromScript = false) override;

    Kovra* kv = nullptr;
    engine::Image* playButtonImage = nullptr;
    std::shared_ptr<engine::Picture> playSprite;
    std::shared_ptr<engine::Picture> pauseSprite;
};
