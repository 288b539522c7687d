#pragma once
// The sample library: the app's storage folders, the sample packs in the order of the
// sequencer's pack chooser, and every sample sorted into one of twelve type lists by its file
// name. It also runs the app's start-up: loading screen, packs, genre seeds, then the hand-over
// to the sequencer playing its empty first pattern.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "library/Sample.h"
#include "resources/BuiltinContent.h"

namespace engine {
class AudioClip;
class NetworkRequest;
class Object;
class Text;
}  // namespace engine

class SequencerLink;

class Files : public engine::Component {
public:
    std::vector<std::shared_ptr<SamPack>> packs;
    // One list of samples per sample type, by the type's row of the built-in type table.
    std::array<std::vector<SampleRef>, content::kSampleTypeTable.size()> typeLists;
    // Names of the lists that callers name.
    std::vector<SampleRef>& kicks = typeLists[content::SampleTypeRow("Kick")];
    std::vector<SampleRef>& toms = typeLists[content::SampleTypeRow("Tom")];
    std::vector<SampleRef>& others = typeLists[content::SampleTypeRow("Other")];
    SequencerLink* kv = nullptr;
    // The folders directly under "Sample Packs", as last listed.
    std::vector<std::filesystem::path> diArr;
    engine::Object* loadingScreen = nullptr;

    // Where the app keeps its data and where the built-in packs and genre texts are (set when the
    // screen is assembled).
    std::filesystem::path dataFolder;
    std::filesystem::path resourcesFolder;

    // The type list of a type index (0 kicks ... 11 users); any index outside the table gives users.
    std::vector<SampleRef>& TypeList(int typeIndex);
    const std::vector<SampleRef>& TypeList(int typeIndex) const;

    // Names the clip after the first part of `file` (split at "_" and "."), sorts it into the
    // type list that the second part names, and adds it to pack `packNum`.
    void Sort2Types(std::shared_ptr<engine::AudioClip> clip, const std::string& file, int packNum);
    // Appends a chooser option and a pack of that name, filled from its built-in folder.
    void Asset2Folder(const std::string& packName);
    // Starts one load per file of folder diArr[dirNum] into pack packNum, side by side.
    void LoadClips(int dirNum, int packNum);
    engine::Routine LoadClip2Pack(std::filesystem::path file, int packNum);
    // Reloads the user packs from their folders; 2.4 s later the sequencer re-reads its list.
    void RefreshSamplesInExistingPacks();

    engine::Routine FinishStart();
    engine::Routine FirstDropdownSwitch();
    engine::Routine DelayedRefresh();

    // --- genre-data sync ---
    // A sync pass has been started during this screen's life.
    bool updated = false;
    // Every sync starts by setting all training counters to 0.
    bool resetPrefs = false;
    // The sync's status line (hidden while no sync runs).
    engine::Text* syncText = nullptr;
    // The no-network notice was shown for a request that did not force the sync.
    bool noWifiTriggered = false;
    // The latest reachability check (the network address comes from the settings key
    // "ReachabilityUrl"; unset means no network).
    std::shared_ptr<engine::NetworkRequest> reachabilityCheck;

    // Asks for a sync of the genre data; `goNow` syncs even when one ran already.
    void UpdateGenerationFiles(bool goNow);
    engine::Routine UpdateGenerationFilesHelper(bool goNow);
    engine::Routine NoInternet(bool goNow);
    engine::Routine SyncPass();
    // Waits for a started download and, once it has finished, writes its bytes to `fileName`,
    // replacing the file atomically; a download that failed writes nothing and keeps the old
    // file. Kept for downloads of whole files; nothing starts one yet.
    engine::Routine WriteDaFile(std::shared_ptr<engine::NetworkRequest> download, std::filesystem::path fileName);
    // The genres of the built-in genre texts, in the order the resources list them.
    std::vector<std::string> Genres() const;

    // A clip name with the characters that pattern texts use as separators replaced by "-".
    static std::string CleanClipName(std::string name);

    // The index of the first user pack (the built-in packs come before it).
    static constexpr int kFirstUserPack = 12;

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    void AddBuiltinClips(const std::filesystem::path& folder, int packNum);
    void SeedGenreFiles();
    std::filesystem::path SamplePacksFolder() const { return dataFolder / "Sample Packs"; }
    // `name`, or with the first free suffix "-2", "-3" ... when a sample of that type and name
    // is already loaded.
    std::string UniqueName(const std::string& name, int type, const std::string& file) const;
    // Counts the refreshes of each pack, so that loads from before a refresh add nothing.
    std::vector<int> packLoads_;
};
