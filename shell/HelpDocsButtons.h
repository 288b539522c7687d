#pragma once
// The help documents' buttons: open brings the documents' panel in front of its siblings
// (place 99), close sends it behind them (place 0).

#include "engine/core/Component.h"

namespace engine {
class Object;
}

class HelpDocsButtons : public engine::Component {
public:
    engine::Object* helpDocs = nullptr;

    void OpenHelpDocs();
    void CloseHelpDocs();
};
