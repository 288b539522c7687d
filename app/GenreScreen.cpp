// The genre window: the genre chooser with its train button, generate, modify and humanize, the
// type filter and the four generation options, the sync's status line; and the training dialog
// over a modal background. A dock button opens and closes the window.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/Files.h"
#include "resources/BuiltinContent.h"
#include "sequencer/Augment.h"
#include "sequencer/Kovra.h"
#include "sequencer/Message.h"
#include "shell/GlobalControls.h"
#include "workspace/WindowController.h"

namespace screen {
namespace {

engine::Toggle& OptionToggle(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                             const std::string& label, bool on) {
    engine::Toggle& t = engine::MakeToggle(parent, name, rect, label, on);
    if (engine::Object* l = t.GetObject().FindChild("Label"))
        if (auto* text = l->GetComponent<engine::Text>()) text->SetColor(kLabel);
    return t;
}

// The training confirmation: a modal background over the whole canvas and the question panel.
void BuildTrainingDialog(engine::Object& canvas, Kovra& kv, Message& messages) {
    engine::Image& background = engine::MakeImage(canvas, "Training Background", {0, 0, 1920, 1080}, {0, 0, 0, 0.6f});
    background.SetEnabled(false);
    // A frame of the title bars' colour around the dialog's face sets it apart from the windows.
    engine::Object& dialog = Panel(canvas, "Training Dialog", {510, 420, 900, 240}, kTitle);
    Panel(dialog, "Training Dialog Face", {3, 3, 894, 234}, kWindow).GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::Text& question = Label(dialog, "Training Question", {24, 120, 852, 90}, "", 28);
    question.SetWrap(true);
    engine::Button& yes = engine::MakeButton(dialog, "Train Yes", {24, 24, 410, 70}, "Yes, train it");
    engine::Button& no = engine::MakeButton(dialog, "Train No", {466, 24, 410, 70}, "No");
    yes.OnClick().AddListener([&messages] { messages.TrainBarrierAction(); });
    no.OnClick().AddListener([&messages] { messages.TrainBarrierClose(); });
    dialog.SetActive(false);
    messages.kv = &kv;
    messages.trainingBarrier = &dialog;
    messages.trainText = &question;
    messages.background = &background;
}

// The samples that generation avoids, chosen by measuring the built-in packs. In general: the
// sounds whose first 100 ms stay below -40 dBFS RMS (risers, swells, the reverse crash), which a
// generated step would play as silence. For the genres played at 125 bpm and faster: the drums
// (kicks, snares, hats, toms, claps, percussion) whose tail outlasts 2 s, more than half a bar
// there, which smear a generated drum row; the slower genres and the dub ones keep them.
void SetUnwantedSamples(Kovra& kv) {
    kv.generalBad = {"Riser",       "AnalogRiser", "ElectroRiser", "TrapRiser", "HouseRiser", "ReverseCrash",
                     "TechnoSweep", "GarageRiser", "MalletSwell",  "RainStick", "Wind",       "RaveRiser"};
    const std::vector<std::string> longDrums = {"LongTrapKick", "DubClap",   "DubRim",      "DubSnare",    "DubTomHigh",
                                                "DubTomLow",    "DubWoodblock", "EchoSnap", "RimDubSnare", "SynthDubTom"};
    for (std::vector<std::string>* fast : {&kv.houseTechBad, &kv.trapBad, &kv.drumBassBad, &kv.jukeFootBad, &kv.garageBad,
                                           &kv.tranceBad, &kv.hardcoreBad})
        *fast = longDrums;
}

}  // namespace

void BuildGenre(WorkArea& area, Screen& s) {
    Kovra& kv = *s.kv;
    kv.augment = &kv.GetObject().AddComponent<Augment>();
    kv.augment->kv = &kv;
    kv.messages = &kv.GetObject().AddComponent<Message>();
    SetUnwantedSamples(kv);

    auto genreWindow = area.AddWindow({"Genre Window", "Genre", {460, 360, 1000, 380 + kTitleBarHeight},
                                       "Generate fills the rows with rows drawn from the trained rows of the "
                                       "genre in the menu (\"Mixed Genre\" draws each row from a random genre). "
                                       "Selected rows only: fills only the selected rows. Clear rows first: "
                                       "empties them first, else the new notes go over what is there. Vary "
                                       "drawn rows: moves steps, levels and pitches by chance. Take the tempo: "
                                       "the tempo of the last row drawn becomes the tempo. Types: all kinds of "
                                       "sound, no synths or tones, or synths and tones only.\n"
                                       "Modify varies the selected rows and keeps their samples; Humanize moves "
                                       "the timing, level and pitch of their notes a little. Generate, Modify "
                                       "and Humanize are one undo step each.\n"
                                       "Train (not for \"Mixed Genre\") asks whether the beat sounds like the "
                                       "genre, then adds the rows of this pattern to it, and blinks green.\n"
                                       "A genre with fewer than six trained rows generates nothing and checks "
                                       "its data instead: the line at the bottom right then says \"No wifi / "
                                       "data...\" or \"Syncing data...\"."});
    engine::Object& w = genreWindow.content;
    Label(w, "Genre Title", {24, 320, 300, 44}, "Genre", 28);

    // The option texts name the genre files.
    std::vector<std::string> genres{Kovra::kMixedGenre};
    for (std::string_view g : content::kGenres) genres.emplace_back(g);
    kv.genreDrop = &engine::MakeDropdown(w, "Genre Choice", {24, 250, 420, 52}, genres);
    kv.genreDrop->OnValueChanged().AddListener([&kv](int) { kv.GenreDrop(); });
    engine::Button& train = engine::MakeButton(w, "Train", {464, 250, 200, 52}, "Train");
    train.OnClick().AddListener([&kv] { kv.CheckTrain(); });
    kv.trainButton = &train.GetObject();
    kv.trainButton->SetActive(false);  // "Mixed Genre" cannot be trained

    engine::Button& generate = engine::MakeButton(w, "Generate", {24, 180, 300, 56}, "Generate");
    engine::Button& modify = engine::MakeButton(w, "Modify", {344, 180, 300, 56}, "Modify");
    engine::Button& humanize = engine::MakeButton(w, "Humanize", {664, 180, 300, 56}, "Humanize");
    generate.OnClick().AddListener([&kv] { kv.GenerateButton(); });
    modify.OnClick().AddListener([&kv] { kv.Modify(); });
    humanize.OnClick().AddListener([&kv] { kv.Humanize(); });

    Label(w, "Generation Type Label", {24, 124, 160, 40}, "Types");
    engine::Dropdown& types = engine::MakeDropdown(w, "Generation Type", {184, 120, 460, 48},
                                                   {"All types", "No synths or tones", "Synths and tones only"});
    types.OnValueChanged().AddListener([&kv](int v) { kv.GenType(v); });

    kv.selectedRows = &OptionToggle(w, "Selected Rows", {24, 64, 300, 40}, "Selected rows only", false);
    kv.clearPreviousPatTog = &OptionToggle(w, "Clear Rows First", {344, 64, 300, 40}, "Clear rows first", true);
    kv.augmentation = &OptionToggle(w, "Augmentation", {664, 64, 300, 40}, "Vary drawn rows", false);
    kv.adjustTempoTog = &OptionToggle(w, "Adjust Tempo", {24, 16, 300, 40}, "Take the tempo", false);

    engine::Text& sync = Label(w, "Sync Status", {344, 16, 620, 40}, "", 22, kDim);
    sync.GetObject().SetActive(false);
    s.files->syncText = &sync;

    BuildTrainingDialog(*s.canvas, kv, *kv.messages);
    Message& messages = *kv.messages;
    area.DialogKeys(*messages.trainingBarrier, [&messages] { messages.TrainBarrierAction(); },
                    [&messages] { messages.TrainBarrierClose(); });
}

}  // namespace screen
