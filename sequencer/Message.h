#pragma once
// The sequencer's dialogs: the training confirmation, a modal panel that asks whether the beat
// fits the chosen genre before its rows are trained into that genre's file.

#include "engine/core/Component.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

class Kovra;

class Message : public engine::Component {
public:
    Kovra* kv = nullptr;
    engine::Object* trainingBarrier = nullptr;  // hidden while closed
    engine::Text* trainText = nullptr;
    engine::Image* background = nullptr;  // disabled while closed

    void TrainBarrierOpen();
    void TrainBarrierClose();
    void TrainBarrierAction();
};
