#pragma once
// The step sequencer's one code: a grid of rows x 16 steps, a list of patterns played on the audio clock,
// the note controls new notes take their values from, the sample chooser, per-row mute and
// shift, and every grid edit as one entry of the global undo history.
//
// The screen's sequencer `Kovra` and its unreferenced twin `Zuv_Kovra` are both this class with
// a few thin differences (where the pass takes the time from, the tempo setter, the create-mode
// entries). Every restore operation binds the object that pushed it and is named with that
// object's class, so an entry pushed by one never acts on the other.
//
// The operations are spread over several source files by topic:
//   Kovra.cpp             start-up, transport, tempo
//   KovraScheduler.cpp    the look-ahead scheduler and the fades
//   KovraPatternText.cpp  pattern strings, row strings, clearing, painting
//   KovraRows.cpp         row shift, mute and solo
//   KovraTuning.cpp       tunings and scales
//   KovraEditing.cpp      cell taps, edit modes, note sliders, selections and bulk edits
//   KovraChooser.cpp      the sample chooser
//   KovraPatterns.cpp     the pattern list: arrangement slider, next and previous, copy and
//                         paste of patterns and rows, delete, and their undo
//   KovraProject.cpp      the sequencer block of the project file, clearing the arrangement
//   KovraRowInfo.cpp      a live row written as a genre line
//   KovraGenre.cpp        the genre chooser, training, generation, modify and humanize
//   KovraSampleDraw.cpp   drawing a library sample by type, avoiding unwanted names

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "sequencer/KV_Records.h"
#include "library/Sample.h"
#include "library/SequencerLink.h"
#include "resources/BuiltinContent.h"
#include "workspace/UndoRedo.h"

namespace engine {
class AudioSource;
class Button;
class Dropdown;
class Image;
class InputField;
class Object;
class Picture;
class Scrollbar;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace pattern_text {
struct Row;
struct GenreLine;
}

class Augment;
class Effects;
class Files;
class Record;
class Message;
class AppControls;
class KV_Note;
class KV_Pattern;
class KV_Tog;
class KovraBase : public engine::Component, public SequencerLink {
public:
    // `className`: the class named in the undo entries this object pushes ("Kovra").
    explicit KovraBase(const char* className);

    // --- wiring (set when the screen is assembled) ---
    Files* f = nullptr;
    AppControls* gc = nullptr;
    Effects* fx = nullptr;
    engine::Object* overlay = nullptr;
    Record* rec = nullptr;  // the recording window; its object carries its WindowController

    // --- song export ---
    engine::InputField* exportAs = nullptr;  // the name typed for the export (the save window's field)
    bool exportNeedsName = false;
    bool isExporting = false;
    int prevPlayChoice = 0;

    // --- step clock and transport ---
    float bpm = 120;
    double nextEventTime16 = 0;
    int x = 0;
    bool running = false;
    float fullNote = 0;
    double time = 0;
    float rollCount = 0;
    int rollIndex = 0;
    int playChoice = 0;
    engine::Button* playOnBut = nullptr;
    engine::Toggle* glitch = nullptr;
    engine::Object* timeMarker = nullptr;
    engine::Vec3 scale{0, 0, 0};

    // --- patterns and arrangement ---
    std::vector<KV_Pattern*> patList;
    int p = 0;
    engine::Slider* arrangeSli = nullptr;
    // A new pattern is being made (by a move one past the last pattern or by the undo of a
    // delete); next at the end and delete are refused until it is done.
    bool busyProcessing = false;
    // The pattern marked by copy pattern, by index; -1: none.
    int copyPatternNum = -1;
    // The row clipboard: the row strings of the copied rows, in row order.
    std::vector<std::string> copyRow;

    // --- grid and rows ---
    std::vector<engine::Object*> row;
    std::vector<std::vector<KV_Tog*>> arr;
    std::vector<engine::Toggle*> rowSel;
    std::vector<engine::Text*> rowText;
    std::vector<bool> mute;
    bool solo = true;
    engine::Text* soloButtonText = nullptr;
    engine::Slider* shiftSli = nullptr;

    // --- roll sources ---
    static constexpr int kRollSources = 8;
    std::vector<std::vector<engine::AudioSource*>> rolls;
    engine::Object* rollSourcesObject = nullptr;

    // --- event lists ---
    std::vector<KV_TimeEvent> eventScale;
    std::vector<KV_TimeEvent> eventKillNote;
    std::vector<KV_TimeEvent> eventKillRoll;
    std::vector<KV_TimeEvent> moveMarker;
    std::vector<KV_Fade> fadingSources;

    // --- note controls ---
    engine::Slider* levelSli = nullptr;
    engine::Slider* pitchSli = nullptr;
    engine::Slider* panSli = nullptr;
    engine::Slider* nudgeSli = nullptr;
    engine::Slider* rollSli = nullptr;
    engine::Slider* lengthSli = nullptr;
    engine::Slider* tempoSli = nullptr;
    float rollSpeed = 1;
    std::vector<engine::Toggle*> rollSpeedTogs;
    engine::Dropdown* tuningDrop = nullptr;
    engine::Dropdown* scaleDrop = nullptr;
    engine::Text* pitchHandleText = nullptr;

    // --- sample chooser ---
    SampleRef samp;
    std::vector<SampleRef>* curList = nullptr;
    engine::Slider* sampSli = nullptr;
    engine::AudioSource* sampSrc = nullptr;
    engine::Object* sampButton = nullptr;
    // byPack and kovraDrop: the by-pack toggle and the chooser dropdown (declared in SequencerLink,
    // since the library fills and switches them).
    bool firstTimeDrop = false;
    // The icon of each sample type, by the type's row of the built-in type table.
    std::array<std::shared_ptr<engine::Picture>, content::kSampleTypeTable.size()> typeIcons;
    std::shared_ptr<engine::Picture> errorImg;

    // --- edit modes ---
    engine::Toggle* createModeTog = nullptr;
    engine::Toggle* loadSoundTog = nullptr;
    int udCount = 0;
    bool pointerWasDown = false;

    // --- undo baselines ---
    float beforeLevel = 0, beforeRoll = 0, beforeLength = 0, beforePitch = 0, beforeNudge = 0, beforePan = 0,
          beforeSamp = 0;
    int beforePack = 0;
    int beforeTuning = 0, beforeScale = 0;
    float beforeArrange = 0;
    float beforeRollSpeed = 1;
    std::string patternSave;

    // --- genre data: chooser, training and generation ---
    // The chooser's first option: no file of its own; generation draws each row from a genre.
    static constexpr const char* kMixedGenre = "Mixed Genre";
    // Trained without asking, and no sample is unwanted for it.
    static constexpr const char* kOtherNone = "Other-None";
    std::string currentGenre = kMixedGenre;
    engine::Dropdown* genreDrop = nullptr;
    engine::Object* trainButton = nullptr;
    Message* messages = nullptr;
    Augment* augment = nullptr;
    // Generation options: only the selected rows, clear a row first, vary the drawn rows, take
    // the tempo of the last generated row.
    engine::Toggle* selectedRows = nullptr;
    engine::Toggle* clearPreviousPatTog = nullptr;
    engine::Toggle* augmentation = nullptr;
    engine::Toggle* adjustTempoTog = nullptr;
    // The type filter: 0 none, 1 no synths or tones, any other value synths and tones only.
    int genType = 0;
    // Clip names that the sample draw avoids: for every genre, and per genre.
    std::vector<std::string> generalBad, houseTechBad, hipHopBad, trapBad, drumBassBad, IDMBad, jukeFootBad,
        downtempBad, dubDubBad, garageBad, moombahBad, tranceBad, hardcoreBad;

    // === transport (Kovra.cpp) ===
    void PlayPause() override;
    void Stop();
    void PlayOn();
    // The tempo as the musician sees it: the tempo slider's value (the step clock's `bpm`
    // without a slider). The sequencer owns the slider; the project file reads and sets the
    // tempo through these two.
    float CurrentTempo() const;
    // Moves the tempo slider, whose change sets the step clock; without a slider, nothing.
    void MoveTempoSlider(float val);
    void GenType(int v) { genType = v; }
    void InitUndoVar();
    engine::Routine ColorSignal(engine::Object* g, engine::Color c);

    // === genre data (KovraRowInfo.cpp, KovraGenre.cpp, KovraSampleDraw.cpp) ===
    // Row i of the current pattern as a genre line ("blank" without notes): the tempo with its
    // decimals; the group heads are the type (generation) or "clip$Type".
    std::string GetRowInfo(int i, bool generation);
    void GenreDrop();
    void CheckTrain();
    void Train();
    // Appends the rows of the current pattern that are not in the genre's file yet.
    void SaveGenPattern(const std::string& genre);
    // Puts a tempo in front of every line of an old genre file that has none.
    void AddTempoToGenre(const std::string& genre);
    float SaveGetPan(float x) { return x; }
    float CheckPanVal(int, float val) { return val; }
    void GenerateButton();
    void Generate(const std::string& genre);
    bool HasSynthOrTone(const std::string& line) const;
    static bool Rows2Similar(const std::string& next, const std::string& prev);
    // Writes a genre line into row i; returns its tempo.
    float ApplyString2Row4Generation(const std::string& newRow, int i);
    // Writes a genre line (generation) or a row info naming its samples into row i, varying each
    // group's steps, levels and pitches by chance; returns its tempo.
    float AugmentRow(const std::string& input, int i, bool generation);
    void Modify();
    void Humanize();
    // A library sample of the type; nothing when the type's list (and its fallback) is empty.
    SampleRef GetRandomSampleFromType(const std::string& type);
    bool CheckSampleBadList(const std::string& name) const;
    // The genre file of a genre: <data>/GenData/<genre>.txt.
    std::filesystem::path GenreFile(const std::string& genre) const;

    // === scheduler (KovraScheduler.cpp) ===
    // The per-frame pass after the clock reading: due note and roll ends, the load-sound blink,
    // the look-ahead planning of the next step while running, due flashes and marker moves, all
    // against `time` as it stands.
    void SchedulerSteps();
    void FadeTick();
    void CreateEventMoveMarker(double t, int j);
    void CreateEventKillNote(double t, int i, int j);
    void CreateEventKillRoll(double t, int i, int j);
    void CreateEventScale(double t, int i, int j);
    void CreateFade(engine::AudioSource* asrc, float returnVol);
    engine::AudioSource* CopyAsrc(engine::AudioSource* current, engine::AudioSource* newSrc);
    void LoadSoundColorToggle();
    engine::Routine UndoScale(int i, int j);
    // Flashes cell (i, j) after `delay` seconds.
    engine::Routine Scale(int i, int j, float delay);
    // Silences and stops a source 0.01 s from now, then gives it the volume `vol`.
    engine::Routine ClickFix(engine::AudioSource* src, float vol);
    engine::Routine HandlePatternSwitch();

    // === song export (KovraExport.cpp) ===
    // Plays the arrangement once from its first pattern while the recording window captures the
    // mix, then saves the capture without its leading silence into "Recordings": under the name
    // typed in `exportAs` when `exportAs` is true, else "Kovra" and the tempo. Refused (nothing
    // changes) for an empty current pattern, while the window records and while another export
    // starts or runs.
    void Export(bool exportAs);
    engine::Routine ExportHelper();
    // The end of an export, 0.8 s after the last step was planned.
    void FinishExport();
    // The file name of an export: the typed name as one file-name component, else the default.
    std::string ExportName();
    // Drops the pending note and roll ends and the running fades; every fade dropped stops its
    // source and gives it back its level, so no note is left silent.
    void DropPendingEnds();

    // === pattern list (KovraPatterns.cpp) ===
    // The arrangement slider's change: makes an existing pattern current, or, one past the last
    // pattern, makes a new one and switches to it 0.4 s later.
    void ArrangeSlider(float input);
    void NextPattern();
    void PrevPattern();
    void PU_SliderArrange();
    void CopyPattern();
    void PastePattern();
    void CopyRow();
    void PasteRow();
    void DeletePattern();
    engine::Routine DelayedPatternSwitch(int nextP);
    // Fills `created` (put back by the undo of a delete) with `s` 0.4 s later, with the slider
    // at `max` and `val`.
    engine::Routine DelayedPatternCreate(std::string s, float max, float val, engine::Weak<KV_Pattern> created);
    void UR_SliderArrange(const std::string& arg);
    void UR_NextPattern(const std::string& arg);
    void UR_CopyPattern(const std::string& arg);
    // The restore operation of a delete. The re-inserted pattern gets a new identity; the
    // entries that a delete pushes restore with the deleted pattern's identity instead.
    void UR_DeletePattern(const std::string& arg);
    // A new pattern on an object of its own, its notes built and routed.
    KV_Pattern& NewPattern();
    // Enables the current pattern and its neighbours and disables those two places away; the
    // first pattern is never disabled.
    void NeighbourRule();
    // The index in the list of the pattern with that identity, or -1.
    int PatternIndex(int identity) const;

    // === pattern text (KovraPatternText.cpp) ===
    std::string Pattern2String();
    void String2Pattern(const std::string& input);
    std::string Pattern2StringRow(int i);
    // True when no row of the current pattern holds an active note.
    bool IsPatternEmpty();
    void String2PatternRow(const std::string& input, int i);
    void Clear();
    void ClearRow(int i);
    SampleRef GetSample(const std::string& clipInfo) const;
    engine::Color GetHSV(float p, float level, bool noConvert);
    void SwitchPattern();
    void UpdateShiftText();
    // The restore operation of grid edits: reads a pattern string back into the pattern it was
    // taken from, whichever pattern is current when it runs.
    UndoRedo::Function PatternRestorer();
    // Pushes a grid edit: the restore operation bound to the current pattern and the two texts.
    void PushPatternEdit(std::string before, std::string after);
    KV_Pattern* CurrentPattern() const;
    // Row i of the current pattern as a parsed row text (group keys "clip$Type").
    pattern_text::Row RowOfCurrent(int i);
    KV_Note* NoteAt(int i, int j) const;
    int RowCount() const { return static_cast<int>(rowSel.size()); }

    // === rows (KovraRows.cpp) ===
    void SliderShift(float num);
    void UR_SliderShift(const std::string& arg);
    void Mute();
    void Solo();
    void UR_Mute(const std::string& arg);
    bool IsAnyRowSelected() const;
    bool RowSelected(int i) const;
    void MuteOrUnmuteRow(int i);
    void MuteRow(int i);
    void SoloRow(int i);
    void PanRow(int i, float pan);
    // The row label rule for row i of the current pattern (a shift above 0.98 becomes 0.5).
    void LabelRow(int i);

    // === tunings and scales (KovraTuning.cpp) ===
    float GetCorrectPitch(float pitchValue);
    float CheckScales(float pitchSliVal);
    float CheckScalesPerNote(int scaleVal, float pitchSliVal);
    static float GetJustPitch(float val);
    void TuningDropdown(int xIndex);
    void ScaleDropdown(int xIndex);
    void PU_TuningDropDown();
    engine::Routine PU_Tuning();
    void UR_TuningDropDown(const std::string& arg);

    // === grid editing (KovraEditing.cpp) ===
    void TogPointerDown();
    engine::Routine FalsePointer();
    // `byFinger`: the change came from a finger on the cell (the toolkit says so), whatever
    // `pointerWasDown` holds.
    void TogFunc(bool togOn, int i, int j, bool byFinger = false);
    // The tap as it found the cell: `wasOn` its selection, `hadNote` whether its note was active.
    // The toolkit switches the toggle before the click arrives, so the click judges by these.
    void TogPointerClick(int i, int j, bool wasOn, bool hadNote);
    void CreateOrDeleteNote(int i, int j);
    void CreateNote(int i, int j);
    void UR_EditPointerDown(const std::string& arg);
    void UR_LoadSound(const std::string& arg);
    std::string LoadSoundText();

    // note sliders
    void SliderLevel(float input);
    void SliderPitch(float num);
    void SliderRoll(float num);
    void SliderLength(float num);
    void SliderNudge(float input);
    void SliderPan(float input);
    void PU_SliderLevel();
    void PU_SliderPitch();
    void PU_SliderRoll();
    void PU_SliderLength();
    void PU_SliderNudge();
    void PU_SliderPan();
    void UR_SliderLevel(const std::string& arg);
    void UR_SliderPitch(const std::string& arg);
    void UR_SliderRoll(const std::string& arg);
    void UR_SliderLength(const std::string& arg);
    void UR_SliderNudge(const std::string& arg);
    void UR_SliderPan(const std::string& arg);
    void RollSpeedPoint5(bool on);
    void RollSpeed1(bool on);
    void RollSpeed2(bool on);
    // The user turned a roll-speed toggle on: the delayed commit.
    void PU_RollSpeed(bool on);
    engine::Routine PU_RollSpeedHelper();
    void UR_RollSpeed(const std::string& arg);
    void SetRollSpeed(float val);

    // selections and bulk edits
    void SelectActive();
    void SelectEmpty();
    void SelectRandom();
    void DeleteNotes();
    void SelectNone();
    void UR_SelectNone(const std::string& arg);
    void SelectSteps(int num);
    void UR_SelectSteps(const std::string& arg);
    void RowOnOff(int rowIndex);
    void UR_RowOnOff(const std::string& arg);
    void ClearSelectedRows();
    void ClearAllButton();
    void SwapNotes(int i1, int j1, int i2, int j2);
    void Extend();
    void ExtendSlider(float val);
    KV_Note* tempNote = nullptr;

    // --- grid view ---
    bool extended = false;
    engine::Object* extendedButton = nullptr;
    engine::Object* extendedImage = nullptr;
    engine::Object* scrollView = nullptr;
    engine::Scrollbar* scrollViewSlider = nullptr;
    engine::Object* scrollViewContent = nullptr;

    // The user is about to change a control whose change re-pitches or re-samples the selected
    // notes: the notes as they are now go into that edit's undo entry.
    void BeforeUserTuningChange() { BeginPendingNotes(pendingTuning_); }
    void BeforeUserChooserChange() { BeginPendingNotes(pendingChooser_); }
    void BeforeUserSampleSlide() { sampPressPattern_ = Pattern2String(); }

    // === sample chooser (KovraChooser.cpp) ===
    void ByPackOrType(int xOn);
    void PackChoiceDropdown(int val);
    void SampleSlider(float xPos);
    void PlaySample();
    void PU_SampPlay();
    void NextSample();
    void PreviousSample();
    // The mouse wheel over the slider or the sample button: one sample per notch, up for the
    // next, each a step as by the arrows.
    void ScrollSamples(float notches);
    void QuickPick();
    void SetSample(KV_Note& note);
    void RefreshPack() override;
    // Samples that finished loading after their list was chosen: the slider's range follows
    // the list's length, and a "None" shown for lack of samples becomes the sample at the
    // slider's position (silently, without touching the notes).
    void SamplesArrived() override;
    void PU_byPackOrType();
    engine::Routine PU_ByPackOrTypeHelper();
    void PU_PackChoiceDropDown();
    engine::Routine PU_PackChoice();
    void PU_SliderSamp();
    void UR_ByPackOrType(const std::string& arg);
    void UR_PackChoiceDropDown(const std::string& arg);
    void UR_SliderSamp(const std::string& arg);
    void UR_QuickPick(const std::string& arg);
    // The type icon of a type index (0 Kick ... 11 User).
    std::shared_ptr<engine::Picture> TypeIcon(int typeIndex) const override;
    // Sets the icon of a type index (0 Kick ... 11 User).
    void SetTypeIcon(int typeIndex, std::shared_ptr<engine::Picture> icon);

    // === project file (KovraProject.cpp) ===
    // The sequencer block: "KV-" and the pattern count, then one pattern string per pattern of
    // the arrangement. The current pattern stays current; nothing on the screen changes.
    std::vector<std::string> SaveProject();
    // What is wrong with the pattern strings of a block, empty when all of them would load.
    // The project-open routine asks this before it changes anything.
    std::string CheckProject(const std::vector<std::string>& arr) const;
    // Empties every pattern of the arrangement; pattern 0 current, the arrangement one long.
    void ClearAll();
    // Rebuilds the arrangement for the block's pattern strings (without its header): exactly
    // that many patterns, all empty, filled one second later by FinishOpeningProject. `tempo`,
    // the file's own tempo, is applied once more after the patterns are loaded, since pattern
    // strings carry whole tempos only.
    void OpenProject(const std::vector<std::string>& arr, std::optional<float> tempo = std::nullopt);
    engine::Routine FinishOpeningProject(std::vector<std::string> arr, std::optional<float> tempo);
    // What the status line says after an open that kept notes of samples the library lacks:
    // "2 notes use samples that are not installed: ghost (Snare)"; empty when there are none.
    std::string MissingSamplesText() const;

protected:
    void Start() override;
    void FixedUpdate() override;

    // One usable line of a genre file: its text (what the filters compare) and what it reads as.
    struct GenreCandidate;
    // The usable lines of a genre's file; each line that cannot be used is logged and left out.
    std::vector<GenreCandidate> GenreLines(const std::string& genre);
    // The lines of a genre drawn from the chooser's genres that has any; none when all are empty.
    std::vector<GenreCandidate> MixedGenreLines();
    const GenreCandidate& PickLine(const std::vector<GenreCandidate>& lines, int limit,
                                   const std::vector<const std::string*>& compare) const;
    // Writes a read genre line into row i (with variation when `vary`); the group heads name a
    // type to draw a sample of (`byType`) or a library sample. Returns the line's tempo.
    float ApplyGenreLine(const pattern_text::GenreLine& line, int i, bool vary, bool byType);

    using Restorer = void (KovraBase::*)(const std::string&);
    // A restore operation of the derived class, to bind with Op or Push on an object of it.
    template <class Derived>
    static Restorer Bind(void (Derived::*method)(const std::string&)) {
        return static_cast<Restorer>(method);
    }
    // Binds one of this component's methods as a named restore operation.
    UndoRedo::Function Op(const char* name, void (KovraBase::*method)(const std::string&));
    void Push(const char* name, void (KovraBase::*method)(const std::string&), std::string before, std::string after);
    // A restore operation that also brings the selected notes back: it applies the control
    // text, then the pattern string taken on the same side of the edit (when the edit changed
    // notes), into the pattern the edit was made on.
    UndoRedo::Function OpWithNotes(const char* name, void (KovraBase::*method)(const std::string&), std::string textBefore,
                                   std::string textAfter, std::string patternBefore, std::string patternAfter);
    // Runs `body` with the pattern of that identity as the current pattern, then shows the real
    // current pattern again. Logs and skips when the pattern is gone.
    void WithPattern(int identity, const std::function<void()>& body);
    // The identity of the current pattern (-1 when there is none).
    int CurrentIdentity() const;
    // Deletes the current pattern (only clears it when it is the only one in the arrangement);
    // returns the slider's maximum before.
    int DeleteCurrent();
    void RestoreDelete(const std::string& arg, int identity);
    void EndCreation();
    int creationsUnderWay_ = 0;
    // Patterns put back by the undo of a delete that wait to be filled.
    std::vector<KV_Pattern*> restoring_;
    bool InCreateMode() const;
    bool CellOn(int i, int j) const;
    void SetCell(int i, int j, bool on);
    // Paints the cell and makes its note from the note controls.
    void MakeNoteFromControls(int i, int j);
    // Puts the current sample on the selected active notes; returns how many took it.
    int PutSampleOnSelection();
    // A note slider's value change: takes the drag snapshot for the user's edit-mode changes.
    void TakeDragSnapshot();
    void CommitSlider(engine::Slider* s, float& baseline, const char* name, void (KovraBase::*applier)(const std::string&));
    void ApplySliderText(engine::Slider* s, float& baseline, const std::string& arg);
    void SetRollSpeedOfSelection();
    void ShowSampleButton(const std::shared_ptr<engine::Picture>& icon, engine::Color color, const std::string& name);

    // Pattern strings held for the delayed commits of the chooser and the tuning dropdowns: the
    // notes before the first change that a pending commit covers.
    struct PendingNotes {
        std::string before;
        int outstanding = 0;
    };
    void BeginPendingNotes(PendingNotes& pending);
    // Ends one pending commit: returns the before text and renews it with the current pattern.
    std::string EndPendingNotes(PendingNotes& pending, const std::string& now);
    PendingNotes pendingTuning_, pendingChooser_;
    std::string sampPressPattern_;
    engine::RoutineHandle finishOpening_;
    bool exportRunning_ = false;  // from Export to FinishExport
    const char* className_;
};
