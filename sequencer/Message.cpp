/*
 * Asks whether the beat fits the chosen genre, and trains only when the action handler runs, which
 * then closes the dialog. Opening and closing switch the panel and its background together.
 */
#include "sequencer/Message.h"

#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sequencer/Kovra.h"

void Message::TrainBarrierOpen() {
    // The genre as the chooser shows it, which is also the sequencer's current genre.
    std::string genre;
    // Without a chooser or caption the name stays empty, and the question still appears.
    if (kv && kv->genreDrop)
        if (auto* caption = kv->genreDrop->GetObject().GetComponentInChildren<engine::Text>()) genre = caption->GetText();
    if (trainText) trainText->SetText("Does the beat you just made sound like " + genre + "?");
    if (trainingBarrier) trainingBarrier->SetActive(true);
    if (background) background->SetEnabled(true);
}

void Message::TrainBarrierClose() {
    if (trainingBarrier) trainingBarrier->SetActive(false);
    if (background) background->SetEnabled(false);
}

void Message::TrainBarrierAction() {
    if (kv) kv->Train();
    TrainBarrierClose();
}
