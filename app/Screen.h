#pragma once
// Builds the app's screen: every object and component, laid out on the 1920 x 1080 canvas and
// wired together. The parts that the app and the tests reach directly are returned.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class AudioEngine;
class ClipPlayer;
class Object;
class Picture;
class Runtime;
}  // namespace engine

class Dance;
class Effects;
class FileBrowser_Core;
class FileBrowser_FolderManagement;
class FileBrowser_UI;
class Files;
class GlobalControls;
class Kovra;
class OnBoardingListener;
class MediaDropDownManager;
class Record;
class RecordToTimeline;
class Velkor;
class Template;
class AutotuneRecord;

struct Screen {
    engine::Object* canvas = nullptr;
    GlobalControls* gc = nullptr;
    Kovra* kv = nullptr;
    Effects* fx = nullptr;
    Files* files = nullptr;
    FileBrowser_Core* browser = nullptr;
    FileBrowser_UI* browserUI = nullptr;
    Record* rec = nullptr;
    Velkor* recorder = nullptr;
    Template* autotune = nullptr;
    OnBoardingListener* tour = nullptr;  // the first-run tour
    engine::ClipPlayer* tutorialClip = nullptr;  // the help window's clip player
    AutotuneRecord* autotuneScreen = nullptr;
    Dance* dance = nullptr;              // the dancer's controls
    RecordToTimeline* toTimeline = nullptr;   // the recording window's "To Timeline"
    RecordToTimeline* autotuneToTimeline = nullptr;  // the autotune screen's "To Timeline"
    MediaDropDownManager* clipList = nullptr;  // the timeline's project clip list
    FileBrowser_FolderManagement* fileActions = nullptr;  // the file browser's action bar
};

Screen AssembleScreen(engine::Runtime& rt, engine::AudioEngine& audio, const std::filesystem::path& dataFolder);

// A picture of the built-in icons by name ("Kick", "Play" ...); a plain square of that name
// when the resources lack it, so names still tell sample types apart.
std::shared_ptr<engine::Picture> LoadIcon(const std::string& name);
