#include "sequencer/Zuv_Kovra.h"

#include "engine/ui/Toggle.h"

Zuv_Kovra::Zuv_Kovra() : KovraBase("Zuv_Kovra") {}

void Zuv_Kovra::Update() { SchedulerTick(); }

// The twin reads no clock in its pass: `time` is whatever the screen's set-up last wrote.
void Zuv_Kovra::SchedulerTick() { SchedulerSteps(); }

void Zuv_Kovra::CreateMode() { Push("UR_CreateMode", Bind(&Zuv_Kovra::UR_CreateMode), "", ""); }

void Zuv_Kovra::UR_CreateMode(const std::string&) {
    if (createModeTog) createModeTog->SetIsOn(!createModeTog->IsOn());
}

void Zuv_Kovra::SelectNoneForCreateMode(bool x) {
    if (x) SelectNone();
}
