// The genre data as the sequencer uses it: the genre chooser, training a genre file from the
// rows of the current pattern, generating rows from genre files, and varying rows in place
// (modify and humanize). Genre files are outside input (they can be edited by hand): every line
// is read by the pattern-text reader before it is used, and a line that cannot be used is
// logged and left out.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/Files.h"
#include "sequencer/Augment.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"
#include "sequencer/Message.h"
#include "sequencer/PatternText.h"
#include "workspace/AppControls.h"
#include "workspace/Blink.h"

namespace fs = std::filesystem;

// One usable line of a genre file in two forms: `text` is what the draw compares with the other
// rows, `line` is what is placed in the pattern. Keeping both means a line is parsed once, however
// often it is drawn.
struct KovraBase::GenreCandidate {
    std::string text;
    pattern_text::GenreLine line;
};

namespace {

engine::Random& Rng() { return engine::Random::Shared(); }

// A chance of 30 %: a draw of 0 to 99 that is at most 29.
bool Chance30() { return Rng().Range(0, 100) <= 29; }

// A toggle that is missing counts as off, so callers can ask without a null check of their own.
bool IsOn(const engine::Toggle* t) { return t && t->IsOn(); }

// The lines of a text file, each whole (the file is rewritten from them); nothing when the file
// cannot be read (`why` then says why).
std::optional<std::vector<std::string>> ReadLines(const fs::path& file, std::string* why = nullptr) {
    // With the largest size_t as the length limit no line is cut, which matters because the caller
    // writes these lines back over the file.
    std::vector<std::string> lines;
    if (!engine::ForEachLineOfFile(
            file, std::numeric_limits<size_t>::max(), [&](std::string_view line, bool) { lines.emplace_back(line); },
            why))
        return std::nullopt;
    return lines;
}

// The sample types of the groups of a genre-line text: the text before the first "," of every
// "#"-part from the third on.
std::vector<std::string> TypesOf(const std::vector<std::string>& parts) {
    // In "120#0#Kick,a#Hat,b" part 0 is the tempo and part 1 stands before the groups, so the
    // types are "Kick" and "Hat". A part without a comma is taken whole, because substr with npos
    // runs to the end.
    std::vector<std::string> types;
    for (size_t k = 2; k < parts.size(); ++k) types.push_back(parts[k].substr(0, parts[k].find(',')));
    return types;
}

// A part that is not there reads as empty, so lines with few parts can be compared without an
// index check.
std::string PartOf(const std::vector<std::string>& parts, size_t k) { return k < parts.size() ? parts[k] : std::string(); }

// The colour of a generated cell: hue from the rate, alpha the level.
engine::Color CellColor(float rate, float level) { return engine::HsvToRgb(0.25f * rate, 0.18f, 1, level); }

}  // namespace

// An empty path means "no such genre"; callers test for it before they touch the disk.
fs::path KovraBase::GenreFile(const std::string& genre) const {
    // Genre names come from the chooser; a name that could leave the folder names no file.
    if (genre.empty() || genre == "." || genre == ".." || genre.find_first_of("/\\") != std::string::npos) return {};
    const fs::path data = f ? f->dataFolder : fs::path();
    return data / "GenData" / (genre + ".txt");
}

// --- chooser and training ----------------------------------------------------------------------

void KovraBase::GenreDrop() {
    if (!genreDrop) return;
    // The caption is preferred and the selected option's text is the fallback. Option 0 cannot be
    // trained, so its button is hidden; the mixed draw leaves the same option out.
    engine::Text* caption = genreDrop->CaptionText();
    currentGenre = caption ? caption->GetText() : genreDrop->OptionText(genreDrop->Value());
    if (trainButton) trainButton->SetActive(genreDrop->Value() != 0);
}

// Decides whether training needs the barrier first. The mixed genre stops here, kOtherNone or a
// missing message window saves at once, and any other genre only opens the barrier and saves
// nothing yet.
void KovraBase::CheckTrain() {
    if (currentGenre == kMixedGenre) return;  // no file of its own
    if (currentGenre == kOtherNone || !messages) {
        SaveGenPattern(currentGenre);
        return;
    }
    messages->TrainBarrierOpen();
}

// Saves without the barrier. The mixed genre is tested again because this can be called without
// passing through CheckTrain.
void KovraBase::Train() {
    if (currentGenre != kMixedGenre) SaveGenPattern(currentGenre);
}

// Appends each non-empty row of the current pattern to the genre file as one line, unless the same
// row is already there. A file error ends the run, and rows added before it stay in the file.
void KovraBase::SaveGenPattern(const std::string& genre) {
    const fs::path file = GenreFile(genre);
    if (file.empty()) {
        engine::Log::Error("Cannot train \"" + genre + "\": not a genre name");
        return;
    }
    // The error code keeps the filesystem calls from throwing. A folder that could not be made
    // shows up as a failed write just below.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!fs::exists(file, ec)) {
        // An empty file is created first so that the read in the row loop succeeds for a genre
        // that has never been trained.
        if (std::string err = engine::WriteFileAtomically(file, ""); !err.empty()) {
            engine::Log::Error("Cannot create the genre file: " + err);
            return;
        }
    }
    const float tempo = CurrentTempo();
    for (int i = 0; i < RowCount(); ++i) {
        pattern_text::Row row = RowOfCurrent(i);
        if (row.groups.empty()) continue;
        // User samples are not kept: another device has other ones.
        pattern_text::Row trained;
        trained.shift = row.shift;
        for (pattern_text::Group& g : row.groups) {
            std::string clip, type;
            pattern_text::SplitKey(g.key, clip, type);
            if (type == "User") continue;
            // The key shrinks to the type alone, since generation reads these lines by type and
            // picks a sample for it at that moment.
            g.key = type;
            trained.groups.push_back(std::move(g));
        }
        const std::string line = engine::FormatFixed(tempo, 0) + "#" + pattern_text::WriteGenreRow(trained);
        // The comparison leaves the tempo out but keeps the "#" after it: a row trained at 120 and
        // again at 140 is stored once, with the tempo it had first.
        const std::string withoutTempo = line.substr(line.find('#'));
        // The file is read again for every row, so a row just added is seen by the next one and
        // two equal rows of one pattern are stored once.
        auto text = engine::ReadWholeFile(file);
        if (!text) {
            engine::Log::Error("Cannot read the genre file " + file.string());
            return;
        }
        if (text->find(withoutTempo) != std::string::npos) continue;
        std::string bytes = std::move(*text);
        // A file edited by hand may end without a line break; without this the new line would run
        // on from the last one and spoil both.
        if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += '\n';
        bytes += line + "\n";
        if (std::string err = engine::WriteFileAtomically(file, bytes); !err.empty()) {
            engine::Log::Error("Cannot add to the genre file: " + err);
            return;
        }
        engine::Log::Info("Saved Row: " + std::to_string(i));
        engine::Log::Info(withoutTempo);
        // A counter at the integer limit stays there: the sync only asks whether it is above 0.
        engine::Settings& settings = engine::Settings::Shared();
        const int count = settings.GetInt(genre + "-lineCount", 0);
        settings.SetInt(genre + "-lineCount", count < std::numeric_limits<int>::max() ? count + 1 : count);
    }
    // Reached whenever no file error ended the loop, so the button also signals when every row was
    // already known.
    if (trainButton) StartRoutine(ColorSignal(trainButton, kBlinkGreen));
}

// Puts a tempo in front of every line of a genre file and rewrites the file. It expects lines
// without one: the prefix is added whatever the line starts with, so a second run adds a second
// tempo.
void KovraBase::AddTempoToGenre(const std::string& genre) {
    const fs::path file = GenreFile(genre);
    std::string why = "not a genre name";
    // `why` starts with the reason for an empty path and is replaced only when a real file fails
    // to read.
    auto lines = file.empty() ? std::nullopt : ReadLines(file, &why);
    if (!lines) {
        engine::Log::Error("Cannot read the genre file of \"" + genre + "\": " + why);
        return;
    }
    struct Range {
        const char* genre;
        float lo, hi;
    };
    const Range ranges[] = {{"HipHop", 85, 120}, {"House", 110, 130},      {"Trap", 110, 150}, {"IDM", 90, 190},
                            {"Footwork", 145, 165}, {"Drum & Bass", 160, 195}, {"Random", 80, 200}};
    // Stays null for a genre not in the table; all its lines then get the fixed 120.
    const Range* range = nullptr;
    for (const Range& r : ranges)
        if (genre == r.genre) range = &r;
    float t = 120;
    std::string bytes;
    for (const std::string& l : *lines) {
        // Drawn anew for each line, so a House file gets tempos spread between 110 and 130 and not
        // one shared value.
        if (range) t = Rng().Range(range->lo, range->hi);
        bytes += engine::FormatFixed(t, 0) + "#" + l + "\n";
    }
    if (std::string err = engine::WriteFileAtomically(file, bytes); !err.empty()) engine::Log::Error(err);
}

// --- generation ------------------------------------------------------------------------------

std::vector<KovraBase::GenreCandidate> KovraBase::GenreLines(const std::string& genre) {
    // Collects the usable lines of one genre file in file order. Bad lines are reported and left
    // out, while a file that cannot be read gives an empty list, even if some lines were already
    // collected.
    std::vector<GenreCandidate> out;
    const fs::path file = GenreFile(genre);
    // A file of many bad lines says what is wrong with the first of them: the log of a read
    // stays in proportion to what is kept, however long the file.
    constexpr size_t kMostProblemsLogged = 64;
    // `n` is the line number for the log, counted from 1 and raised for skipped lines too, so it
    // matches what a text editor shows.
    size_t n = 0, problems = 0;
    auto report = [&](const std::string& problem) {
        // The count goes on past the limit so that the rest can be totalled: with 70 problems, 64
        // are logged and the closing message says 6 more.
        if (problems++ < kMostProblemsLogged)
            engine::Log::Error("Genre file \"" + genre + "\", line " + std::to_string(n) + ": " + problem);
    };
    std::string why = "not a genre name";
    auto each = [&](std::string_view text, bool cut) {
        ++n;
        if (cut) report("longer than " + std::to_string(pattern_text::kMaxGenreLineBytes / 1024) +
                        " KB; the rest of it is not read");
        pattern_text::GenreLineRead read = pattern_text::ReadGenreLine(text);
        for (const std::string& problem : read.problems) report(problem);
        // Problems alone do not drop a line. It is lost only when the reader returns nothing or,
        // below, when no group is left.
        if (!read.line) return;
        if (read.line->row.groups.empty()) {
            report("no sample group; skipped");
            return;
        }
        // The text the draw compares (hundreds of times a tap) is the line as written when all
        // of it was used and it is no longer than a row's line, else what was kept of it written
        // again: a line written long costs what it keeps.
        constexpr size_t kLongestTextAsWritten = 4096;
        std::string kept = read.problems.empty() && !cut && text.size() <= kLongestTextAsWritten
                               ? std::string(text)
                               : std::string(text.substr(0, text.find('#'))) + "#" +
                                     pattern_text::WriteGenreRow(read.line->row);
        // `read.line` is moved from here, so the text above, which may be written from its row,
        // has to be made first.
        out.push_back({std::move(kept), std::move(*read.line)});
    };
    // The empty path is tested first, so the file is not opened and `why` still holds its starting
    // text.
    if (file.empty() || !engine::ForEachLineOfFile(file, pattern_text::kMaxGenreLineBytes, each, &why)) {
        engine::Log::Error("Cannot read the genre file of \"" + genre + "\": " + why);
        return {};
    }
    if (problems > kMostProblemsLogged)
        engine::Log::Error("Genre file \"" + genre + "\": " + std::to_string(problems - kMostProblemsLogged) +
                           " more problems not shown");
    return out;
}

std::vector<KovraBase::GenreCandidate> KovraBase::MixedGenreLines() {
    // Draws one genre at random from the chooser and returns all its usable lines, so a single
    // call never mixes lines of two genres. The result is empty only when no listed genre has a
    // usable line.
    std::vector<std::string> genres;
    if (genreDrop)
        for (int k = 1; k < genreDrop->OptionCount(); ++k) genres.push_back(genreDrop->OptionText(k));
    // A genre whose file has no usable line is drawn no more, so the draw always ends.
    while (!genres.empty()) {
        const size_t k = static_cast<size_t>(Rng().Range(0, static_cast<int>(genres.size())));
        std::vector<GenreCandidate> lines = GenreLines(genres[k]);
        if (!lines.empty()) return lines;
        genres.erase(genres.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return {};
}

// True means the line is to be rejected. genType 0 rejects nothing, 1 rejects a line with any
// Synth or Tone group, and other values reject a line with any group that is neither: "Synth"
// beside "Kick" fails there because of "Kick".
bool KovraBase::HasSynthOrTone(const std::string& line) const {
    if (genType == 0) return false;
    for (const std::string& t : TypesOf(engine::SplitText(line, '#'))) {
        const bool melodic = t == "Synth" || t == "Tone";
        if (genType == 1 ? melodic : !melodic) return true;
    }
    return false;
}

// Rows are alike when the part after the tempo and the whole first group are equal, or when at
// least two points are scored: one for an equal part after the tempo, one for each group of `next`
// whose type occurs in `prev`. Kick, Snare, Hat against Kick, Hat scores two. An empty or "blank"
// row resembles nothing.
bool KovraBase::Rows2Similar(const std::string& next, const std::string& prev) {
    if (prev.empty() || prev == "blank") return false;
    const std::vector<std::string> a = engine::SplitText(next, '#'), b = engine::SplitText(prev, '#');
    if (PartOf(a, 1) + PartOf(a, 2) == PartOf(b, 1) + PartOf(b, 2)) return true;
    int count = a.size() > 1 && b.size() > 1 && a[1] == b[1] ? 1 : 0;
    const std::vector<std::string> theirs = TypesOf(b);
    for (const std::string& t : TypesOf(a))
        if (std::find(theirs.begin(), theirs.end(), t) != theirs.end()) ++count;
    return count > 1;
}

// Draws at random until a line passes both filters; draw number `limit` is returned unfiltered, so
// the loop ends even when no line can pass. `lines` must not be empty, and the result refers into
// it, so it is valid only while that list is unchanged.
const KovraBase::GenreCandidate& KovraBase::PickLine(const std::vector<GenreCandidate>& lines, int limit,
                                             const std::vector<const std::string*>& compare) const {
    const int n = static_cast<int>(lines.size());
    for (int draw = 1;; ++draw) {
        const GenreCandidate& c = lines[static_cast<size_t>(Rng().Range(0, n))];
        if (draw >= limit) return c;
        if (HasSynthOrTone(c.text)) continue;
        if (std::any_of(compare.begin(), compare.end(), [&](const std::string* t) { return t && Rows2Similar(c.text, *t); }))
            continue;
        return c;
    }
}

// The pattern text is taken before and after, so that the whole generation is recorded as one
// edit.
void KovraBase::GenerateButton() {
    std::string before = Pattern2String();
    Generate(currentGenre);
    PushPatternEdit(std::move(before), Pattern2String());
}

void KovraBase::Generate(const std::string& genre) {
    if (gc) gc->Stop();
    const bool mixed = genre == kMixedGenre;
    std::vector<GenreCandidate> lines;
    // Too few lines to fill six rows: the genre data is synchronised instead.
    auto refresh = [this] {
        if (f) f->UpdateGenerationFiles(true);
    };
    if (!mixed) {
        lines = GenreLines(genre);
        // Only a named genre needs six lines. The mixed genre has no file of its own and is
        // checked row by row as it is drawn.
        if (lines.size() < 6) {
            engine::Log::Info("The genre file of \"" + genre + "\" has fewer than 6 usable lines");
            refresh();
            return;
        }
    }
    // Replaces `lines`, which ends the life of any reference picked from it. False stops the
    // generation at that row; rows already filled keep their new content.
    auto drawMixed = [&] {
        lines = MixedGenreLines();
        if (lines.empty()) {
            engine::Log::Info("No genre file has a usable line");
            refresh();
        }
        return !lines.empty();
    };
    const bool vary = IsOn(augmentation);
    // Ends up as the tempo of the last row filled, and stays 120 when no row is selected.
    float x = 120;
    const int rows = RowCount();
    std::vector<std::string> working(static_cast<size_t>(rows));
    if (IsOn(selectedRows)) {
        for (int i = 0; i < rows; ++i) {
            // Cleared before its text is taken, so that the old content of a row about to be
            // replaced does not count against the new picks.
            if (IsOn(clearPreviousPatTog) && RowSelected(i)) ClearRow(i);
            working[static_cast<size_t>(i)] = GetRowInfo(i, true);
        }
        // Pointers into `working`, which is never resized, so they stay valid and each later draw
        // sees the rows already replaced. Every row is compared here, unselected ones included, so
        // the draw limit is twice that of the full generation.
        std::vector<const std::string*> all;
        for (const std::string& w : working) all.push_back(&w);
        for (int c = 0; c < rows; ++c) {
            if (!RowSelected(c)) continue;
            if (mixed) {
                engine::Log::Info("Row: " + std::to_string(c));
                if (!drawMixed()) return;
            }
            const GenreCandidate& pick = PickLine(lines, 1500, all);
            // The text is copied because the next mixed draw throws away the list that `pick`
            // refers to.
            working[static_cast<size_t>(c)] = pick.text;
            x = ApplyGenreLine(pick.line, c, vary, true);
        }
    } else {
        for (int i = 0; i < rows; ++i) {
            if (mixed && !drawMixed()) return;
            if (IsOn(clearPreviousPatTog)) ClearRow(i);
            std::vector<const std::string*> above;
            // At most the five rows above count: row 7 is compared with rows 6 to 2, row 0 with
            // none.
            for (int k = i - 1; k >= 0 && k >= i - 5; --k) above.push_back(&working[static_cast<size_t>(k)]);
            const GenreCandidate& pick = PickLine(lines, 750, above);
            working[static_cast<size_t>(i)] = pick.text;
            x = ApplyGenreLine(pick.line, i, vary, true);
        }
    }
    if (IsOn(adjustTempoTog)) MoveTempoSlider(x);
    if (gc) gc->Play();
}

// Places one line of text unvaried, with samples chosen by type, and returns its tempo, or 120
// when the line cannot be read.
float KovraBase::ApplyString2Row4Generation(const std::string& newRow, int i) {
    pattern_text::GenreLineRead read = pattern_text::ReadGenreLine(newRow);
    for (const std::string& why : read.problems) engine::Log::Error("Genre line: " + why);
    return read.line ? ApplyGenreLine(*read.line, i, false, true) : 120;
}

// Places a row with variation. `generation` decides both how the group heads are read and how
// samples are found; the two must agree, since a type is no sample key.
float KovraBase::AugmentRow(const std::string& input, int i, bool generation) {
    pattern_text::GenreLineRead read =
        pattern_text::ReadGenreLine(input, generation ? pattern_text::GroupHead::Type : pattern_text::GroupHead::Sample);
    for (const std::string& why : read.problems) engine::Log::Error("Genre line: " + why);
    return read.line ? ApplyGenreLine(*read.line, i, true, generation) : 120;
}

// Writes the groups of a line into row `i` and returns the line's tempo, even when the row does
// not exist and nothing is placed. Steps the line does not use are left alone, so a caller that
// wants only the new notes clears the row first.
float KovraBase::ApplyGenreLine(const pattern_text::GenreLine& line, int i, bool vary, bool byType) {
    KV_Pattern* P = CurrentPattern();
    if (!P || i < 0 || i >= RowCount() || i >= P->Rows()) return line.tempo;
    if (vary) engine::Log::Info("AugementRow " + std::to_string(i));
    if (i < static_cast<int>(P->shift.size())) P->shift[static_cast<size_t>(i)] = line.row.shift;
    // Groups are numbered from 2 in the log, the index of their part in the "#"-separated text.
    int j = 2;
    for (const pattern_text::Group& g : line.row.groups) {
        const int groupIndex = j++;
        std::string type = g.key, clip;
        SampleRef s;
        if (byType) {
            // A random sample of the type is taken on each call, so the same line can sound
            // different each time. The other branch looks up the exact sample named by the key.
            s = GetRandomSampleFromType(type);
        } else {
            pattern_text::SplitKey(g.key, clip, type);
            s = GetSample(g.key);
        }
        if (!s || !s->clip) {
            engine::Log::Error("No library sample for the group \"" + g.key + "\" of row " + std::to_string(i) + "; skipped");
            continue;
        }
        // The group's notes as parallel lists; notes without tuning fields count as tuning 0,
        // scale 0, slider 0, so every list stays as long as the others.
        std::vector<int> steps, tunings, scales;
        std::vector<float> levels, pitches, slider;
        for (const pattern_text::NoteEntry& e : g.entries) {
            steps.push_back(e.step);
            levels.push_back(e.level);
            pitches.push_back(e.rate);
            const bool full = e.fields > 8;
            tunings.push_back(full ? e.tuning : 0);
            scales.push_back(full ? e.scale : 0);
            slider.push_back(full ? e.pitchSli : 0);
            // Runs inside the loop, on the lists as filled so far. In a group of four full notes
            // the first can be varied up to four times, the last once. The returned lists must
            // keep their length, because the placing loop reads one value per entry.
            if (vary && full && augment && Chance30()) {
                auto [p, ps] = augment->PitchAndPitchSli(pitches, tunings, scales, slider, type);
                pitches = std::move(p);
                slider = std::move(ps);
            }
        }
        if (vary) {
            engine::Log::Info("Sample: " + std::to_string(groupIndex) + " Name: " + s->clip->Name());
            // Steps and levels are varied at most once per group, after all its notes are
            // collected, unlike the pitches above.
            if (augment && Chance30()) steps = augment->Position(steps, type);
            if (augment && Chance30()) levels = augment->Volume(levels, type);
        }
        for (size_t k = 0; k < g.entries.size(); ++k) {
            const pattern_text::NoteEntry& e = g.entries[k];
            // Holds a step within the 16 of a row, so a step of 17 lands on 15. Entries that end
            // on the same step go to the same note, the later one last.
            const int step = std::clamp(steps[k], 0, 15);
            const engine::Color c = CellColor(pitches[k], levels[k]);
            if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(step)]) cell->Set(c, s->sprite);
            KV_Note* n = P->Note(i, step);
            if (!n) continue;
            // Shorter entries carry no roll fields and get roll 1, roll speed 1 and length 25.
            const bool hasRoll = e.fields > 5;
            n->Create(*s, levels[k], e.pan, pitches[k], e.nudge, c, hasRoll ? e.roll : 1, hasRoll ? e.rollSpeed : 1,
                      hasRoll ? e.length : 25, tunings[k], scales[k], slider[k]);
        }
    }
    LabelRow(i);
    return line.tempo;
}

// --- modify and humanize -----------------------------------------------------------------------

void KovraBase::Modify() {
    // Varies the selected rows in place: each row is written out as text, cleared and placed again
    // through AugmentRow with the same samples.
    if (gc) gc->Stop();
    std::string before = Pattern2String();
    for (int i = 0; i < RowCount(); ++i) {
        if (!RowSelected(i)) continue;
        // The text names exact samples, which is why AugmentRow is called below with `generation`
        // false.
        const std::string info = GetRowInfo(i, false);
        // An empty row has nothing to vary.
        if (info == "blank") continue;
        // Notes kept for samples that are not installed are not varied, and stay.
        KV_Pattern* P = CurrentPattern();
        // Copied before the row is cleared and put back after it is refilled, so the list ends as
        // it began whatever happens in between.
        std::vector<pattern_text::Group> kept;
        if (P && i < static_cast<int>(P->missing.size())) kept = P->missing[static_cast<size_t>(i)];
        // Placing does not remove old notes: without this, a note moved from step 4 to step 5
        // would sound on both.
        ClearRow(i);
        AugmentRow(info, i, false);
        if (P && i < static_cast<int>(P->missing.size())) P->missing[static_cast<size_t>(i)] = std::move(kept);
    }
    PushPatternEdit(std::move(before), Pattern2String());
    if (gc) gc->Play();
}

// Shifts timing, volume and pitch of each active note in the selected rows by a small random
// amount. The offsets are added to the present values, so repeated use lets them drift further.
void KovraBase::Humanize() {
    std::string before = Pattern2String();
    for (int i = 0; i < RowCount(); ++i) {
        if (!RowSelected(i)) continue;
        for (int j = 0; j < 16; ++j) {
            KV_Note* n = NoteAt(i, j);
            if (!n || !n->active) continue;
            n->nudge += Rng().Range(-0.006f, 0.006f);
            // A volume of 0.8 asks for something between 0.73 and 0.87. The cell colour below
            // reads `vol` back after this call, so it shows the level the note really has.
            n->Volume(n->vol + Rng().Range(-0.07f, 0.07f));
            engine::AudioSource& src = n->Source();
            src.SetPitch(src.Pitch() + Rng().Range(-0.006f, 0.006f));
            if (KV_Tog* cell = arr[static_cast<size_t>(i)][static_cast<size_t>(j)])
                if (auto* img = cell->GetObject().GetComponent<engine::Image>()) img->SetColor(CellColor(src.Pitch(), n->vol));
        }
    }
    PushPatternEdit(std::move(before), Pattern2String());
}
