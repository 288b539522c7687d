/*
 * Fills the packs and type lists with samples and keeps the genre counters, through routines that
 * wait without blocking the screen. Start-up is a chain: StartUp loads pack 0, FinishStart adds
 * the other packs and the genre texts, and FirstDropdownSwitch lifts the loading screen. `packs`,
 * `packLoads_` and the chooser's options grow together, so one index serves all three. Built-in
 * clips are decoded on the spot, while user clips arrive later through LoadClip2Pack, and both end
 * in Sort2Types. UpdateGenerationFiles begins a separate chain that checks the network and then
 * runs SyncPass.
 */
#include "library/Files.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/platform/Network.h"
#include "engine/ui/Text.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "resources/BuiltinContent.h"
#include "library/SequencerLink.h"

namespace fs = std::filesystem;

namespace {

// Entries of a folder, sorted by name, so that packs and samples come in the same order on
// every machine. `folders` picks folders, else regular files.
std::vector<fs::path> Listing(const fs::path& folder, bool folders) {
    std::vector<fs::path> out;
    // The error code keeps a missing folder from throwing: it gives an empty list. An error midway
    // ends the loop and keeps the entries found so far.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (folders ? it->is_directory(kind) : it->is_regular_file(kind)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return out;
}

// Missing parent folders are made too. A failure is only logged, so start-up goes on without the
// folder.
void MakeFolder(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec)) fs::create_directories(p, ec);
    if (ec) engine::Log::Error("Cannot create the folder " + p.string() + ": " + ec.message());
}

// The letter's position in the table is the type index. The match is case-sensitive, and a longer
// part such as "Kick" or an unknown letter gives the user type.
int TypeOfLetter(const std::string& part) {
    const std::string_view letters = content::kTypeLetters;
    if (part.size() != 1) return content::kUserType;
    size_t at = letters.find(part[0]);
    return at == std::string_view::npos ? content::kUserType : static_cast<int>(at);
}

}  // namespace

std::vector<SampleRef>& Files::TypeList(int t) {
    return t >= 0 && t < static_cast<int>(typeLists.size()) ? typeLists[static_cast<size_t>(t)] : typeLists.back();
}

// The cast only shares the index rule: the other overload changes nothing itself, and the result
// is const again.
const std::vector<SampleRef>& Files::TypeList(int t) const { return const_cast<Files*>(this)->TypeList(t); }

// Different names can become equal here: "a#b" and "a:b" both give "a-b". Names must therefore be
// cleaned before UniqueName compares them.
std::string Files::CleanClipName(std::string name) {
    for (char& c : name)
        if (c == ']' || c == '#' || c == ',' || c == '$' || c == ':' || c == '^' || c == '+') c = '-';
    return name;
}

std::string Files::UniqueName(const std::string& name, int type, const std::string& file) const {
    // Notes find their sample by clip name and type, so two samples with both equal would share
    // their notes: a later one (a user's file named like a built-in sample) gets a suffix.
    const std::vector<SampleRef>& list = TypeList(type);
    // Empty entries and samples without a clip take no name.
    auto taken = [&](const std::string& n) {
        return std::any_of(list.begin(), list.end(), [&](const SampleRef& s) { return s && s->clip && s->clip->Name() == n; });
    };
    if (!taken(name)) return name;
    // With "Boom" and "Boom-2" loaded, another "Boom" becomes "Boom-3".
    int k = 2;
    while (taken(name + "-" + std::to_string(k))) ++k;
    const std::string unique = name + "-" + std::to_string(k);
    // TypeList accepts any index, but this lookup in kSampleTypes does not, so `type` must be a
    // valid row.
    engine::Log::Info("The sample " + file + " is loaded as \"" + unique + "\": a " + std::string(kSampleTypes[static_cast<size_t>(type)]) +
                      " named \"" + name + "\" is already loaded");
    return unique;
}

void Files::Sort2Types(std::shared_ptr<engine::AudioClip> clip, const std::string& file, int packNum) {
    if (!clip || packNum < 0 || packNum >= static_cast<int>(packs.size())) return;
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop runs one step past the end so that the last part is stored as well: "Kick_01.flac"
    // gives "Kick", "01" and "flac".
    for (size_t k = 0; k <= file.size(); ++k) {
        if (k == file.size() || file[k] == '_' || file[k] == '.') {
            parts.push_back(file.substr(start, k - start));
            start = k + 1;
        }
    }
    // In "Kick.wav" the second part is "wav", which is no single letter, so the file counts as a
    // user sample.
    const int type = parts.size() > 1 ? TypeOfLetter(parts[1]) : content::kUserType;
    // A name that does not follow the type rule ("Kick_01.flac", "Snare Hard.wav") is named by
    // all of it but the extension: its first part alone would give many files of a kit one name.
    const std::string name = type != content::kUserType ? parts[0] : fs::path(file).stem().string();
    // The name is settled before the sample joins its type list; afterwards UniqueName would find
    // the sample itself and add a suffix.
    clip->SetName(UniqueName(CleanClipName(name), type, file));
    auto sample = std::make_shared<Sample>(std::move(clip));
    if (kv) sample->sprite = kv->TypeIcon(type);
    // List and pack hold the same object, which lets a refresh find a pack's samples in the type
    // lists by pointer.
    TypeList(type).push_back(sample);
    packs[static_cast<size_t>(packNum)]->samps.push_back(sample);
}

void Files::Start() { StartRoutine(StartUp()); }

engine::Routine Files::StartUp() {
    if (loadingScreen) loadingScreen->SetActive(true);
    MakeFolder(SamplePacksFolder());
    // Made before FinishStart lists the pack folders, so it turns up there as a user pack.
    MakeFolder(SamplePacksFolder() / "User Pack");
    if (kv && kv->kovraDrop) {
        kv->kovraDrop->ClearOptions();
        kv->kovraDrop->AddOption(std::string(content::kBuiltinPacks[0].shown));
    }
    // Put at the front because the rest of the code counts on the first built-in pack having index
    // 0. Its load counter goes to the same place to stay in step.
    packs.insert(packs.begin(), std::make_shared<SamPack>(std::string(content::kBuiltinPacks[0].shown)));
    packLoads_.insert(packLoads_.begin(), 0);
    // The loading screen is drawn before anything is decoded.
    co_await engine::NextFrame{};
    AddBuiltinClips(resourcesFolder / content::kBuiltinPacks[0].folder, 0);
    MakeFolder(dataFolder / "Recordings");
    MakeFolder(dataFolder / "Projects");
    StartRoutine(FinishStart());
}

void Files::AddBuiltinClips(const fs::path& folder, int packNum) {
    for (const fs::path& file : Listing(folder, false)) {
        // Decoding happens within this call, so nothing else runs until the folder is done. A file
        // that fails is logged and the rest still load.
        engine::ClipLoadResult r = engine::LoadAudioClip(file);
        if (!r.error.empty() || !r.clip) {
            engine::Log::Error("Skipped the built-in sample " + file.filename().string() + ": " + r.error);
            continue;
        }
        Sort2Types(std::move(r.clip), file.filename().string(), packNum);
    }
}

void Files::Asset2Folder(const std::string& packName) {
    // Taken before the pack is appended, so it is the new pack's own index.
    const int index = static_cast<int>(packs.size());
    if (kv && kv->kovraDrop) kv->kovraDrop->AddOption(packName);
    packs.push_back(std::make_shared<SamPack>(packName));
    packLoads_.push_back(0);
    AddBuiltinClips(resourcesFolder / packName, index);
}

engine::Routine Files::FinishStart() {
    co_await engine::WaitSeconds{1};
    // Starts at 1 because StartUp has already loaded pack 0. User packs follow the built-in ones,
    // so the length of this table has to agree with kFirstUserPack.
    for (size_t k = 1; k < content::kBuiltinPacks.size(); ++k) Asset2Folder(std::string(content::kBuiltinPacks[k].folder));
    diArr = Listing(SamplePacksFolder(), true);
    for (size_t i = 0; i < diArr.size(); ++i) {
        // Folder and pack numbers differ: after 12 built-in packs, folder 0 becomes pack 12 and
        // folder 1 pack 13. Pack and counter must exist before LoadClips, whose routines read
        // both.
        const int index = static_cast<int>(packs.size());
        const std::string name = diArr[i].filename().string();
        if (kv && kv->kovraDrop) kv->kovraDrop->AddOption(name);
        packs.push_back(std::make_shared<SamPack>(name));
        packLoads_.push_back(0);
        LoadClips(static_cast<int>(i), index);
    }
    SeedGenreFiles();
    StartRoutine(FirstDropdownSwitch());
}

void Files::SeedGenreFiles() {
    const fs::path genData = dataFolder / "GenData";
    MakeFolder(genData);
    for (const fs::path& text : Listing(resourcesFolder / "Genres", false)) {
        const fs::path target = genData / text.filename();
        std::error_code ec;
        if (fs::exists(target, ec)) continue;  // trained lines survive restarts
        auto bytes = engine::ReadWholeFile(text);
        if (!bytes) {
            engine::Log::Error("Cannot read the genre text " + text.string());
            continue;
        }
        // An empty string means the write succeeded.
        if (std::string err = engine::WriteFileAtomically(target, *bytes); !err.empty()) engine::Log::Error(err);
    }
}

// The wait is a fixed time, not tied to the user clips: those still loading join their packs later
// and are announced through SamplesArrived.
engine::Routine Files::FirstDropdownSwitch() {
    co_await engine::WaitSeconds{2};
    if (kv && kv->byPack) kv->byPack->SetIsOn(false);
    if (loadingScreen) loadingScreen->SetActive(false);
    if (kv) kv->PlayPause();
}

// `dirNum` counts in diArr and `packNum` in packs. Samples are added as their loads finish, so a
// user pack's order can differ from the sorted file names.
void Files::LoadClips(int dirNum, int packNum) {
    if (dirNum < 0 || dirNum >= static_cast<int>(diArr.size())) return;
    // Only the files directly in the pack's folder belong to it; kits come with descriptions,
    // read-me and song files, which are passed over with one line for all of them.
    int others = 0;
    for (const fs::path& file : Listing(diArr[static_cast<size_t>(dirNum)], false)) {
        if (engine::IsAudioFileName(file))
            StartRoutine(LoadClip2Pack(file, packNum));
        else
            ++others;
    }
    if (others == 1)
        engine::Log::Info(diArr[static_cast<size_t>(dirNum)].filename().string() + ": 1 file that is not audio was skipped");
    else if (others > 1)
        engine::Log::Info(diArr[static_cast<size_t>(dirNum)].filename().string() + ": " + std::to_string(others) +
                          " files that are not audio were skipped");
}

// `file` is taken by value because the routine outlives the loop in LoadClips that passes it.
engine::Routine Files::LoadClip2Pack(fs::path file, int packNum) {
    auto* audio = GetRuntime().Service<engine::AudioEngine>();
    if (!audio || packNum < 0 || packNum >= static_cast<int>(packs.size())) co_return;
    // Noted before the wait. If a refresh raises the counter from 0 to 1 meanwhile, this load
    // still holds 0 and gives up below.
    const int generation = packLoads_[static_cast<size_t>(packNum)];
    // The path is rebuilt from the pack's name, so a user pack must be named exactly like its
    // folder.
    const std::string url = "file://" + (SamplePacksFolder() / packs[static_cast<size_t>(packNum)]->name / file.filename()).string();
    // User packs can be whole sample libraries: their samples are kept at 16 bits.
    std::shared_ptr<engine::AudioLoadRequest> request = audio->RequestClip(url, engine::SampleStorage::Pcm16);
    engine::WaitUntil loaded{[request] { return request->IsDone(); }};
    co_await loaded;
    // A refresh of the pack since this load began has started loads of its own.
    if (packLoads_[static_cast<size_t>(packNum)] != generation) co_return;
    const std::string name = file.filename().string();
    if (!request->Error().empty()) {
        engine::Log::Error("Skipped " + name + ": " + request->Error());
    } else if (!request->Clip() || request->Clip()->Frames() == 0) {
        engine::Log::Error("Skipped " + name + ": it holds no sound");
    } else {
        Sort2Types(request->Clip(), name, packNum);
        if (kv) kv->SamplesArrived();
    }
}

// Folders and packs are matched by name. A folder without a pack is passed over, and a pack whose
// folder is gone keeps its samples.
void Files::RefreshSamplesInExistingPacks() {
    diArr = Listing(SamplePacksFolder(), true);
    for (size_t i = 0; i < diArr.size(); ++i) {
        const std::string name = diArr[i].filename().string();
        // Built-in packs are left out, so a user folder that shares a name with one cannot empty
        // it.
        for (size_t k = kFirstUserPack; k < packs.size(); ++k) {
            SamPack& pack = *packs[k];
            if (pack.name != name) continue;
            // The old samples leave the type lists first; otherwise UniqueName would find their
            // names taken and load every file again with a suffix.
            for (const SampleRef& s : pack.samps)
                for (std::vector<SampleRef>& list : typeLists) std::erase(list, s);
            pack.samps.clear();
            // Raised before LoadClips, so the new loads note the new number and only older ones
            // are dropped.
            ++packLoads_[k];
            LoadClips(static_cast<int>(i), static_cast<int>(k));
            break;
        }
    }
    StartRoutine(DelayedRefresh());
}

engine::Routine Files::DelayedRefresh() {
    co_await engine::WaitSeconds{2.4};
    if (kv) kv->RefreshPack();
}

engine::Routine Files::WriteDaFile(std::shared_ptr<engine::NetworkRequest> download, fs::path fileName) {
    if (!download) co_return;
    while (!download->Done()) co_await engine::NextFrame{};
    const engine::NetworkResult result = download->Result();
    if (!result.reachable) {
        engine::Log::Error("The download for " + fileName.filename().string() + " failed; the file stays as it was");
        co_return;
    }
    if (std::string err = engine::WriteFileAtomically(fileName, result.body); !err.empty())
        engine::Log::Error("Cannot write " + fileName.string() + ": " + err);
}

// A text named "House-Techno.txt" gives the genre "House-Techno", whose counter has the key
// "House-Techno-lineCount".
std::vector<std::string> Files::Genres() const {
    std::vector<std::string> genres;
    for (const fs::path& text : Listing(resourcesFolder / "Genres", false))
        if (text.extension() == ".txt") genres.push_back(text.stem().string());
    return genres;
}

void Files::UpdateGenerationFiles(bool goNow) { StartRoutine(UpdateGenerationFilesHelper(goNow)); }

engine::Routine Files::UpdateGenerationFilesHelper(bool goNow) {
    co_await engine::WaitSeconds{0.5};
    // Tested after the wait, so a sync started during that half second also counts.
    if (updated && !goNow) co_return;
    auto check = std::make_shared<engine::NetworkRequest>(engine::StartReachabilityCheck(engine::Settings::Shared()));
    reachabilityCheck = check;
    // The lambda holds its own reference to the check, since a later call may replace the member
    // while this one waits.
    engine::WaitUntil answered{[check] { return check->Done(); }};
    co_await answered;
    if (check->Result().reachable) {
        engine::Settings& settings = engine::Settings::Shared();
        // One genre's key stands for all: if it is missing, the counters were never set up and all
        // start at 0. This comes before SyncPass, which reads them.
        if (!settings.HasKey("House-Techno-lineCount") || resetPrefs)
            for (const std::string& g : Genres()) settings.SetInt(g + "-lineCount", 0);
        StartRoutine(SyncPass());
        updated = true;
    } else if (!noWifiTriggered) {
        StartRoutine(NoInternet(goNow));
    }
}

engine::Routine Files::NoInternet(bool goNow) {
    if (syncText) {
        syncText->SetText("No wifi / data...");
        syncText->GetObject().SetActive(true);
    }
    co_await engine::WaitSeconds{4};
    if (syncText) syncText->GetObject().SetActive(false);
    // A forced request leaves the flag alone, so the notice can show again the next time.
    if (!goNow) noWifiTriggered = true;
}

// A genre with a count of 0 takes no time; another takes 4 s, or 8 s if its file has enough lines.
// Two such full genres take 8 + 8 + 2 = 18 s.
engine::Routine Files::SyncPass() {
    if (syncText) {
        syncText->SetText("Syncing data...");
        syncText->GetObject().SetActive(true);
    }
    engine::Settings& settings = engine::Settings::Shared();
    for (const std::string& g : Genres()) {
        const std::string key = g + "-lineCount";
        const int n = settings.GetInt(key, 0);
        engine::Log::Info("LineCount " + std::to_string(n));
        if (n == 0) {
            settings.SetInt(key, 0);
            continue;
        }
        // The rows trained since the last sync are the file's last n lines; they are kept as
        // they are (nothing is sent anywhere, and the pass adds no line).
        size_t lines = 0;
        if (auto bytes = engine::ReadWholeFile(dataFolder / "GenData" / (g + ".txt"))) {
            std::string_view text = *bytes;
            // A last line without a newline counts too: "a\nb" and "a\nb\n" both give 2. An
            // unreadable file leaves 0, so the training text is not shown.
            lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            if (!text.empty() && text.back() != '\n') ++lines;
        }
        co_await engine::WaitSeconds{4};
        if (lines >= static_cast<size_t>(n)) {
            if (syncText) syncText->SetText("Training " + g + "...");
            engine::Log::Info(g);
            co_await engine::WaitSeconds{4};
        }
        // The counter is cleared even when the file held fewer lines than it said.
        settings.SetInt(key, 0);
    }
    co_await engine::WaitSeconds{2};
    if (syncText) syncText->GetObject().SetActive(false);
}
