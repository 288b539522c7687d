#pragma once
// Beside each grid row: the row's number and the sample that most of its notes play (the first
// of those that tie), so that a row reads as its sound. An empty row shows its number only.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class Kovra;

class RowSampleLabels : public engine::Component {
public:
    Kovra* kv = nullptr;
    std::vector<engine::Text*> labels;  // one per row

protected:
    void Update() override;

private:
    // The sample each label names as it stands (empty: the number only), so that a frame in
    // which no row changed its winner builds no text.
    std::vector<std::string> shown_;
    std::vector<bool> set_;
};
