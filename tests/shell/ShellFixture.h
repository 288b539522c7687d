#pragma once
// The real app with a project to save and open: two kicks in the library, one chosen, and the
// helpers to tap, set and read what a project is made of.

#include <filesystem>
#include <string>
#include <vector>

#include "effects/Effects.h"
#include "engine/core/AtomicFile.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "library/FileBrowser_Core.h"
#include "sequencer/KV_Pattern.h"
#include "support/AppFixture.h"
#include "workspace/WindowController.h"

namespace shell_testing {

struct ShellFixture : testing_support::AppFixture {
    ShellFixture() {
        AddSample(testing_support::BlockClip("kick", 100, 0.5f), 0);
        AddSample(testing_support::BlockClip("snare", 100, 0.5f), 1);
        kv().PackChoiceDropdown(0);  // kicks, the first one chosen
        Seconds(1);                  // every window at its hide pose
    }
    engine::Object& Find(const std::string& path) {
        engine::Object* o = app().Resolve(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Tap(const std::string& path) { ASSERT_EQ(app().Tap(Find(path)), "") << path; }
    void Set(const std::string& path, const std::string& v) { ASSERT_EQ(app().Set(Find(path), v), "") << path; }
    void TapCell(int i, int j) { Tap("Row " + std::to_string(i) + "/Cell " + std::to_string(j)); }

    std::filesystem::path Projects() { return app().DataFolder() / "Projects"; }
    std::string FileText(const std::string& name) {
        return engine::ReadWholeFile(Projects() / name).value_or("<missing>");
    }
    // Everything a project file holds, as the blocks' owners write it.
    std::vector<std::string> State() {
        std::vector<std::string> s = kv().SaveProject();
        for (auto& line : fx().SaveProject()) s.push_back(line);
        s.push_back(std::to_string(kv().tempoSli->Value()));
        return s;
    }
    // A known project: two notes in row 0 and one in row 1 of pattern 0, a second pattern with
    // one note, effects on channels 1 and 3, a tempo of 97.5.
    void MakeKnownProject() {
        TapCell(0, 0);
        TapCell(0, 8);
        Set("Level", "0.5");
        kv().SelectNone();
        kv().PackChoiceDropdown(1);  // snares
        TapCell(1, 4);
        kv().SelectNone();
        kv().tempoSli->SetValue(97.5f);
        fx().distSlider->SetValue(0.25f);
        fx().channelChoice->SetValue(2);
        fx().echoWetSlider->SetValue(0.5f);
        fx().volumeSlider->SetValue(-6);
        fx().reverbDropDown->SetValue(3);
        fx().channelChoice->SetValue(0);
        // A second pattern, as an opened two-pattern project makes it.
        const std::vector<std::string> first = {kv().Pattern2String()};
        kv().arrangeSli->SetMaxValue(1);
        kv().patList.push_back(&app().GetRuntime().CreateObject("Second Pattern", &kv().GetObject()).AddComponent<KV_Pattern>());
        Frames(2);
        kv().arrangeSli->SetValue(1);
        TapCell(5, 15);
        kv().SelectNone();
        kv().arrangeSli->SetValue(0);
        Frames(2);
    }
    // Runs an open of `path` to its end (the overlay's second and the patterns' second).
    void OpenAndWait(const std::string& path) {
        gc().Open(path);
        Seconds(2.5);
    }
};

}  // namespace shell_testing
