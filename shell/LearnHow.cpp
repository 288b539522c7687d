/*
 * Turns places on the page into scroll positions, for jumps and for search results. The start
 * stores each shown text with its decoded and folded forms in lists that share one index. A search
 * reads those stored forms, writes marked or restored text to the boxes and collects one scroll
 * position per matching box; Next and Previous walk that list, so they do nothing until a search
 * has matched.
 */
#include "shell/LearnHow.h"

#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

void LearnHow::TakePage() {
    contentHeight = GetObject().LocalRect().h;
    textBoxes.clear();
    originalText.clear();
    decoded_.clear();
    folded_.clear();
    for (engine::Text* t : GetObject().GetComponentsInChildren<engine::Text>()) {
        // A text hidden at this moment stays out of searches until the page is taken again, even
        // if it is shown later.
        if (!t->GetObject().ActiveInHierarchy()) continue;
        textBoxes.push_back(t);
        originalText.push_back(t->GetText());
        decoded_.push_back(help_search::Decode(originalText.back()));
        folded_.push_back(help_search::Folded(decoded_.back()));
    }
}

float LearnHow::FindPositionFromRect(const engine::Object& rt) const {
    // Without a height there is nothing to divide by, so the answer is the top of the page.
    if (contentHeight <= 0) return 1;
    // The rectangle's top, measured from the content's top in the content's own units (the
    // page scrolls, but both move together).
    const engine::Object& content = GetObject();
    const float scale = content.WorldScale2D().y;
    const float top = (rt.WorldRect().Max().y - content.WorldRect().Max().y) / (scale != 0 ? scale : 1);
    // With a content height of 2000 and a rectangle 500 below the content's top, top is -500 and
    // the result is -500 / 2000 + 1 = 0.75.
    return top / contentHeight + 1;
}

void LearnHow::ScrollTo(float position) {
    if (verticalSlider) verticalSlider->SetVerticalNormalizedPosition(position);
}

void LearnHow::Go2Header(int x) {
    if (x >= 0 && x < static_cast<int>(headers.size()) && headers[static_cast<size_t>(x)])
        ScrollTo(FindPositionFromRect(*headers[static_cast<size_t>(x)]));
}

void LearnHow::Go2Video(int x) {
    if (x >= 0 && x < static_cast<int>(videos.size()) && videos[static_cast<size_t>(x)])
        ScrollTo(FindPositionFromRect(*videos[static_cast<size_t>(x)]));
}

void LearnHow::Search() {
    calculatedScrollPositions.clear();
    const std::string search = searchBox ? searchBox->GetText() : std::string();
    const help_search::CodePoints searchPoints = help_search::Decode(search);
    // The limit counts code points, not bytes: a lone "é" takes two bytes but is still too short.
    // The positions are already cleared, so Next and Previous rest too.
    if (searchPoints.points.size() < 2) {
        if (foundText) foundText->SetText("");
        for (size_t i = 0; i < textBoxes.size(); ++i) textBoxes[i]->SetText(originalText[i]);
        return;
    }
    const std::vector<char32_t> folded = help_search::Folded(searchPoints);
    for (size_t i = 0; i < textBoxes.size(); ++i) {
        // Matching uses the stored original, never the box's present text, so marks of an earlier
        // search are neither matched nor nested.
        auto marked = help_search::Highlight(originalText[i], decoded_[i], folded_[i], folded);
        if (!marked) {
            textBoxes[i]->SetText(originalText[i]);
            continue;
        }
        textBoxes[i]->SetText(std::move(*marked));
        calculatedScrollPositions.push_back(FindPositionFromRect(textBoxes[i]->GetObject()));
    }
    if (calculatedScrollPositions.empty()) {
        if (foundText) foundText->SetText("0");
        return;
    }
    positionIndex = 0;
    ScrollTo(calculatedScrollPositions[0]);
    ShowCounter();
}

void LearnHow::ShowCounter() {
    if (foundText)
        foundText->SetText(std::to_string(positionIndex + 1) + "/" + std::to_string(calculatedScrollPositions.size()));
}

void LearnHow::FindNext() {
    if (calculatedScrollPositions.empty()) return;
    ++positionIndex;
    if (positionIndex >= static_cast<int>(calculatedScrollPositions.size())) positionIndex = 0;
    ScrollTo(calculatedScrollPositions[static_cast<size_t>(positionIndex)]);
    ShowCounter();
}

void LearnHow::FindPrevious() {
    if (calculatedScrollPositions.empty()) return;
    // The index wraps before it could go negative: with four matches, 0 goes to 3.
    if (positionIndex <= 0) positionIndex = static_cast<int>(calculatedScrollPositions.size()) - 1;
    else --positionIndex;
    ScrollTo(calculatedScrollPositions[static_cast<size_t>(positionIndex)]);
    ShowCounter();
}
