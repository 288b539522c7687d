/*
 * Shows a clip as a waveform with a crop range, and cuts, exports and previews that range. Loading
 * a clip computes its points, then resets the sliders, picture and range together; each crop ends
 * by loading its cut the same way. Slider positions and the range count interleaved values (frames
 * times channels), while audio sources count frames, so the code converts between the two by the
 * channel count. The update keeps the crop handles ordered and playback inside the range.
 */
#include "timeline/WaveFormTest.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "recording/Record.h"
#include "recording/Velkor.h"
#include "recording/WaveFormDraw.h"
#include "timeline/ClipSources.h"
#include "timeline/ClipTemplate.h"
#include "workspace/AppControls.h"

namespace {

constexpr const char* kEmptyCrop = "The crop range holds no sound: move Crop Start before Crop End";

// A slider that is not set is skipped, so the panel works with any of them missing.
void SetRange(engine::Slider* s, double end) {
    if (!s) return;
    s->SetMinValue(0);
    s->SetMaxValue(end);
}

}  // namespace

// The lower bounds also protect later arithmetic, which divides by the channel count.
bool WaveFormTest::Acceptable(const engine::AudioClip* clip) {
    return clip && clip->Frames() > 0 && clip->Channels() > 0 && clip->Rate() >= timeline::kLowestClipRate &&
           clip->Rate() <= timeline::kHighestClipRate;
}

// An assigned source wins over the one on this object; the result is null when there is neither.
engine::AudioSource* WaveFormTest::Source() const {
    return source ? source : GetObject().GetComponent<engine::AudioSource>();
}

std::shared_ptr<engine::AudioClip> WaveFormTest::Clip() const {
    engine::AudioSource* s = Source();
    return s ? s->Clip() : nullptr;
}

void WaveFormTest::Status(const std::string& text, bool error) {
    if (gc) gc->ShowStatus(text, error);
    else engine::Log::Info(text);
}

// A null clip means the one the source already holds is drawn again. A refused clip returns before
// the source is touched, so the source keeps its earlier clip.
void WaveFormTest::okStart(std::shared_ptr<engine::AudioClip> clip) {
    resolution = kPointsPerSecond;
    engine::AudioSource* s = Source();
    if (clip) {
        if (!Acceptable(clip.get())) {
            Status("The waveform panel takes clips with sound at 8000 to 192000 Hz", true);
            return;
        }
        if (s) s->SetClip(clip);
    } else {
        clip = s ? s->Clip() : nullptr;
    }
    if (!clip || !Acceptable(clip.get())) return;
    // At least 1, because the next steps divide by it. The point count divides interleaved values,
    // so a stereo clip gets twice the points of a mono one of equal rate and length.
    resolution = std::max(1, clip->Rate() / kPointsPerSecond);
    samples = clip->SharedSamples();
    const std::int64_t values = clip->Frames() * clip->Channels();
    waveForm = waveform::Points(*clip, resolution, values / resolution);
    Denerate();
}

// Two seconds of stereo at 44,100 Hz make 176,400 values, and all three sliders then run from 0 to
// 176,400. Without a clip everything falls to 0.
void WaveFormTest::Denerate() {
    const std::shared_ptr<engine::AudioClip> clip = Clip();
    const std::int64_t values = clip ? clip->Frames() * clip->Channels() : 0;
    // Ranges first, so that no value is clamped by the range of the clip shown before.
    SetRange(playback, static_cast<double>(values));
    SetRange(rightcrop, static_cast<double>(values));
    SetRange(leftcrop, static_cast<double>(values));
    if (leftcrop) leftcrop->SetValue(0);
    if (playback) playback->SetValue(0);
    texture = waveform::MakePicture(waveForm, clip ? clip->Channels() : 1);
    if (engine::Image* shown = image ? image : GetObject().GetComponent<engine::Image>())
        shown->SetPicture(std::make_shared<engine::Picture>(texture, "Waveform"));
    // Set directly as well, so the range covers the whole clip even when the sliders are missing.
    sampleStart = 0;
    sampleEnd = static_cast<int>(values);
    if (rightcrop) rightcrop->SetValue(static_cast<double>(values));
}

// The precise reading matters for long clips: a float holds whole values only up to 16,777,216,
// about 190 s of stereo at 44,100 Hz.
void WaveFormTest::getLeftCropSamples() {
    if (leftcrop) sampleStart = static_cast<int>(leftcrop->PreciseValue());
}

void WaveFormTest::getRightCropSamples() {
    if (rightcrop) sampleEnd = static_cast<int>(rightcrop->PreciseValue());
}

// In stereo, the range 3 to 5 gives from 2 and to 2, so no whole frame; 3 to 6 gives 2 and 3, so
// one frame.
bool WaveFormTest::CropHoldsAFrame() const {
    const std::shared_ptr<engine::AudioClip> clip = Clip();
    if (!clip) return false;
    const int ch = clip->Channels();
    // The whole frames the cuts keep: from the first frame starting at or after the start to the
    // last one ending at or before the end.
    const int from = (std::max(sampleStart, 0) + ch - 1) / ch;
    const int to = std::max(sampleEnd, 0) / ch;
    return to > from;
}

// The cut is a separate clip carrying the same name; null when nothing is left of the range.
std::shared_ptr<engine::AudioClip> WaveFormTest::VelkorPepeCrop(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip) return nullptr;
    std::shared_ptr<engine::AudioClip> cut = Velkor::CropOfAudioClip(clip, sampleStart, sampleEnd);
    if (!cut || cut->Frames() <= 0) return nullptr;
    cut->SetName(clip->Name());
    return cut;
}

// Null tells the caller to stop. Without a clip that happens silently; a range without a whole
// frame is reported in the status line.
std::shared_ptr<engine::AudioClip> WaveFormTest::CropOrRefuse() {
    const std::shared_ptr<engine::AudioClip> clip = Clip();
    if (!clip) return nullptr;
    std::shared_ptr<engine::AudioClip> cut = CropHoldsAFrame() ? VelkorPepeCrop(clip) : nullptr;
    if (!cut) Status(kEmptyCrop, true);
    return cut;
}

void WaveFormTest::crop() {
    std::shared_ptr<engine::AudioClip> cut = CropOrRefuse();
    // A null cut must not reach okStart, which would take it as a request to redraw the current
    // clip and reset the crop range.
    if (!cut) return;
    if (engine::AudioSource* s = Source()) s->SetTimeSamples(0);
    if (Velkor* r = Velkor::Instance()) {
        // The number is read before it is raised below, so the first export asks for
        // "exportClip0".
        const int n = basicAud ? basicAud->numRecordings : 0;
        const std::string name = Record::CheckFileName("exportClip" + std::to_string(n));
        Velkor::ClipCallback loaded;
        if (basicAud)
            loaded = [b = basicAud](std::shared_ptr<engine::AudioClip> c, const std::string& nm) {
                b->ClipLoaded(std::move(c), nm);
            };
        r->ExportClip(name, cut, loaded, basicAud ? basicAud->popUp : nullptr);
    }
    if (basicAud) {
        ++basicAud->numRecordings;
        basicAud->isRecording = false;
    }
    okStart(cut);
}

void WaveFormTest::CropManager() {
    // Two-channel clips keep their whole crop: the recorder's cuts already give them their full
    // length, and a further end trim would keep only the first half of the range.
    std::shared_ptr<engine::AudioClip> cut = CropOrRefuse();
    if (!cut) return;
    okStart(cut);
}

void WaveFormTest::CropManagerZuv() {
    const std::shared_ptr<engine::AudioClip> before = Clip();
    std::shared_ptr<engine::AudioClip> cut = CropOrRefuse();
    if (!cut) return;
    // The playing source gets the cut as well as the panel; CropManager above changes the panel
    // alone and exports nothing.
    if (velkorPlay) velkorPlay->SetClip(cut);
    if (Velkor* r = Velkor::Instance()) {
        const std::string name = Record::CheckFileName(before && !before->Name().empty() ? before->Name() : "untitled");
        Velkor::ClipCallback loaded;
        if (rec)
            loaded = [r2 = rec](std::shared_ptr<engine::AudioClip> c, const std::string& nm) {
                r2->ClipLoaded(std::move(c), nm);
            };
        r->ExportClip(name, cut, loaded, rec ? rec->popUp : nullptr);
    }
    // Shown at once, so that the sliders and the range belong to the clip the panel shows.
    okStart(cut);
}

// Replaces the stored points, resolution and texture, but leaves the source, the sliders and the
// crop range as they are.
std::shared_ptr<engine::Texture> WaveFormTest::GetWaveformTex(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !Acceptable(clip.get())) return nullptr;
    const std::int64_t values = clip->Frames() * clip->Channels();
    std::int64_t block = std::max(1, clip->Rate() / kThumbnailPointsPerSecond);
    // Rounded up so that the column limit holds: 10 values with a limit of 4 give blocks of 3 and
    // 3 columns, while rounding down would give blocks of 2 and 5 columns.
    if (values / block > kMaxThumbnailColumns) block = (values + kMaxThumbnailColumns - 1) / kMaxThumbnailColumns;
    resolution = static_cast<int>(block);
    samples = clip->SharedSamples();
    waveForm = waveform::Points(*clip, block, values / block);
    texture = waveform::MakePicture(waveForm, clip->Channels());
    return texture;
}

void WaveFormTest::ClipLoaded(std::shared_ptr<engine::AudioClip> clip, const std::string& name) {
    if (!rec || !clip) return;
    rec->ClipLoaded(std::move(clip), name.empty() ? std::string("untitled") : name);
}

void WaveFormTest::Update() {
    const std::shared_ptr<engine::AudioClip> playing = velkorPlay ? velkorPlay->Clip() : nullptr;
    const double start = leftcrop ? leftcrop->PreciseValue() : sampleStart;
    const double end = rightcrop ? rightcrop->PreciseValue() : sampleEnd;
    // Measured against the clip the sliders belong to, the one the panel shows.
    const std::shared_ptr<engine::AudioClip> shown = Clip();
    const std::int64_t shownValues = shown ? shown->Frames() * shown->Channels() : 0;
    // Offered only when the range is narrower than the clip: of 176,400 values, an end of 176,400
    // with a start of 0 hides the button and an end of 176,399 shows it.
    if (trimbutton) trimbutton->SetActive(playing && shown && (start > 0 || end < static_cast<double>(shownValues)));
    if (leftcrop && rightcrop) {
        // Crop End holds its place when the handles cross: with start 500 and end 300, both end at
        // 300, an empty range.
        if (leftcrop->PreciseValue() > rightcrop->PreciseValue()) leftcrop->SetValue(rightcrop->PreciseValue());
        if (rightcrop->PreciseValue() <= leftcrop->PreciseValue()) rightcrop->SetValue(leftcrop->PreciseValue());
    }
    // A playing clip implies that velkorPlay is set, so it is used below without a further check.
    if (!playing) return;
    const int ch = playing->Channels();
    // Playback past the end returns to the start of the range. For a stereo range of 88,200 to
    // 176,400, going beyond frame 88,200 jumps back to frame 44,100.
    if (static_cast<std::int64_t>(sampleEnd) < velkorPlay->TimeSamples() * ch)
        velkorPlay->SetTimeSamples(sampleStart / ch);
    const bool companionPlays = basicAud && basicAud->isplaying;
    const bool windowPlays = rec && rec->isplaying;
    // Frames are turned into values because the slider's range counts values. While neither the
    // companion nor the window plays, the slider is left alone.
    if (playback && (companionPlays || windowPlays))
        playback->SetValue(static_cast<double>(velkorPlay->TimeSamples() * ch));
}
