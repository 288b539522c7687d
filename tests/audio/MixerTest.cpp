// Mixers and groups: routing, effect chains and named parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "AudioTestKit.h"
#include "engine/audio/detail/MixKernel.h"
#include "engine/core/Log.h"

using namespace audiotest;

TEST(AudioMixer, NamedParametersSetGetAndUnknownNames) {
    Stage stage;
    auto& mixer = stage.engine.CreateMixer("FX1");
    auto& unit = mixer.Master().AddEffect<GainUnit>("echo");
    EXPECT_TRUE(mixer.SetFloat("echogain", 0.5f));
    EXPECT_EQ(mixer.GetFloat("echogain"), 0.5f);
    EXPECT_EQ(unit.GetParam("echogain"), 0.5f);
    EXPECT_TRUE(mixer.SetFloat("echogain", 99.0f));  // the unit clamps into its range
    EXPECT_EQ(mixer.GetFloat("echogain"), 4.0f);
    EXPECT_FALSE(mixer.SetFloat("reverbRoom", 1.0f));
    EXPECT_EQ(mixer.GetFloat("reverbRoom"), std::nullopt);
    // The master's playback rate is "pitch".
    EXPECT_EQ(mixer.GetFloat("pitch"), 1.0f);
    EXPECT_TRUE(mixer.SetFloat("pitch", 1.5f));
    EXPECT_EQ(mixer.Master().Pitch(), 1.5f);
    EXPECT_EQ(mixer.ParamNames(), (std::vector<std::string>{"pitch", "echogain", "echooffset"}));
}

TEST(AudioMixer, ANameSharedByUnitsOfSeveralGroupsSetsThemAll) {
    Stage stage;
    auto& mixer = stage.engine.CreateMixer("FX");
    auto& a = mixer.Master().AddEffect<GainUnit>();
    auto& b = mixer.CreateGroup("Sub").AddEffect<GainUnit>();
    EXPECT_TRUE(mixer.SetFloat("gain", 2.0f));
    EXPECT_EQ(a.GetParam("gain"), 2.0f);
    EXPECT_EQ(b.GetParam("gain"), 2.0f);
    // Another group's pitch is only a parameter once it has a name.
    auto& sub = *mixer.FindGroup("Sub");
    EXPECT_FALSE(mixer.SetFloat("subPitch", 2.0f));
    sub.ExposePitch("subPitch");
    EXPECT_TRUE(mixer.SetFloat("subPitch", 2.0f));
    EXPECT_EQ(sub.Pitch(), 2.0f);
}

TEST(AudioMixer, UnitsArePreparedForTheEngineAndRunInChainOrder) {
    Stage stage(256, 48'000);
    auto& mixer = stage.engine.CreateMixer("FX");
    auto& first = mixer.Master().AddEffect<GainUnit>("a");
    auto& second = mixer.Master().AddEffect<GainUnit>("b");
    EXPECT_EQ(mixer.Master().Effects(), (std::vector<engine::EffectUnit*>{&first, &second}));
    EXPECT_EQ(first.preparedRate, 48'000);
    EXPECT_EQ(first.preparedFrames, engine::AudioEngine::kMaxBlockFrames);
    EXPECT_EQ(first.preparedChannels, 2);
    mixer.SetFloat("aoffset", 0.125f);
    mixer.SetFloat("bgain", 2.0f);
    auto& source = stage.Source(Constant(1000, 0.25f));
    source.SetOutputGroup(&mixer.Master());
    source.Play();
    const auto out = stage.Render(100);
    EXPECT_EQ(out[0], (0.25f + 0.125f) * 2.0f);  // offset first, then gain
    EXPECT_TRUE(mixer.Master().RemoveEffect(first));
    EXPECT_FALSE(mixer.Master().RemoveEffect(first));
    EXPECT_EQ(stage.Render(1)[0], 0.25f * 2.0f);
    stage.engine.Update();
}

TEST(AudioMixer, GroupsSumIntoTheirOutputsAndTheMasterFeedsTheListener) {
    Stage stage;
    auto& rows = stage.engine.CreateMixer("Rows");
    auto& fx = stage.engine.CreateMixer("FX");
    auto& row0 = rows.CreateGroup("Row0");
    auto& row1 = rows.CreateGroup("Row1");
    rows.SetOutput(&fx.Master());
    fx.Master().AddEffect<GainUnit>();
    fx.SetFloat("gain", 0.5f);
    auto& a = stage.Source(Constant(100, 0.25f), "A");
    auto& b = stage.Source(Constant(100, 0.5f), "B");
    auto& direct = stage.Source(Constant(100, 0.125f), "Direct");  // no group: straight to the listener
    a.SetOutputGroup(&row0);
    b.SetOutputGroup(&row1);
    a.Play();
    b.Play();
    direct.Play();
    EXPECT_EQ(stage.Render(10)[0], (0.25f + 0.5f) * 0.5f + 0.125f);
}

TEST(AudioMixer, RoutingThatWouldMakeALoopIsRefused) {
    engine::LogCapture log;
    Stage stage;
    auto& m = stage.engine.CreateMixer("M");
    auto& a = m.CreateGroup("A");
    auto& b = m.CreateGroup("B", &a);
    EXPECT_FALSE(a.SetOutput(&b));
    EXPECT_FALSE(m.Master().SetOutput(&b));
    EXPECT_FALSE(a.SetOutput(&a));
    EXPECT_TRUE(log.ContainsPart("makes a loop"));
    EXPECT_EQ(a.Output(), &m.Master());
    EXPECT_TRUE(b.SetOutput(nullptr));
    EXPECT_EQ(b.Output(), nullptr);
}

TEST(AudioMixer, EnginesFindTheirMixersByName) {
    Stage stage;
    auto& fx = stage.engine.CreateMixer("FX");
    EXPECT_EQ(stage.engine.FindMixer("FX"), &fx);
    EXPECT_EQ(stage.engine.FindMixer("nope"), nullptr);
    EXPECT_EQ(fx.FindGroup("Master"), &fx.Master());
    EXPECT_EQ(&fx.Master().Mixer(), &fx);
    EXPECT_EQ(stage.engine.Mixers().size(), 1u);
}

TEST(AudioMixer, GroupPitchIsClamped) {
    Stage stage;
    auto& g = stage.engine.CreateMixer("M").Master();
    g.SetPitch(0);
    EXPECT_EQ(g.Pitch(), 0.01f);
    g.SetPitch(50);
    EXPECT_EQ(g.Pitch(), 10.0f);
    g.SetPitch(std::nanf(""));
    EXPECT_EQ(g.Pitch(), 10.0f);
}

// The safety limiter on the master output.

TEST(MasterLimiter, LeavesQuietMaterialBitExactAndBendsOnlyWhatIsLouder) {
    struct Case {
        float in;
        bool exact;
    };
    const Case cases[] = {{0.0f, true},   {0.25f, true}, {-0.5f, true},  {0.89125f, true}, {-0.89125f, true},
                          {0.9f, false},  {1.0f, false}, {-1.5f, false}, {8.0f, false},     {-40.0f, false}};
    for (const Case& c : cases) {
        Stage stage(64);
        stage.Source(Constant(256, c.in, 2)).Play();
        const auto out = stage.Render(256);
        for (float v : out) {
            if (c.exact) {
                ASSERT_EQ(v, c.in) << c.in;
            } else {
                ASSERT_LE(std::fabs(v), 1.0f) << c.in;
                ASSERT_GT(std::fabs(v), 0.89125f) << c.in;  // louder still reads louder
                ASSERT_EQ(std::signbit(v), std::signbit(c.in)) << c.in;
            }
        }
    }
}

TEST(MasterLimiter, ADenseBeatNeverPassesFullScaleAndRecordingsTakeTheLimitedMix) {
    Stage stage(256);
    engine::MixCapture capture(stage.engine);
    capture.Start();
    // Kick, snare, hat and a clap, each peaking at -1 dBFS, all hitting together sixteen times a
    // second, on sine bodies that line up their peaks now and then.
    const float peak = 0.89125f;
    std::vector<engine::AudioSource*> rows;
    for (int r = 0; r < 4; ++r) {
        auto clip = Sine(2205, 20 + 7 * r, 2);
        std::vector<float> body = clip->Data();
        for (float& v : body) v *= peak;
        rows.push_back(&stage.Source(engine::AudioClip::FromSamples("hit", body, 2, kRate), "Row" + std::to_string(r)));
    }
    std::vector<float> out;
    for (int step = 0; step < 64; ++step) {
        for (auto* row : rows) row->PlayOneShot(row->Clip());
        const auto block = stage.Render(kRate / 16);
        out.insert(out.end(), block.begin(), block.end());
    }
    float loudest = 0;
    for (float v : out) loudest = std::max(loudest, std::fabs(v));
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, peak);  // the rows did add up past the knee
    std::vector<float> recorded;
    capture.Drain(recorded);
    EXPECT_EQ(recorded, out);
}

TEST(AudioMixer, ManyVoicesTogetherSumToWhatEachPlaysAloneWithinRounding) {
    // Voices are mixed several at a time, in batches per buffer; the sum must still be each
    // voice's own output added up, whatever their count, gains, pans, rates and groups, and with
    // more groups than there are batches.
    constexpr int kVoices = 24;
    for (int groups : {1, 10}) {
        auto render = [groups](int only) {
            Stage stage(300);
            auto& mixer = stage.engine.CreateMixer("Rows");
            std::vector<engine::AudioMixerGroup*> rows;
            for (int g = 0; g < groups; ++g) rows.push_back(&mixer.CreateGroup("Row" + std::to_string(g)));
            for (int i = 0; i < kVoices; ++i) {
                // Some voices read 16-bit clips, which are batched apart from the float ones.
                auto clip = Sine(1000 + 37 * i, 3 + i, 1 + i % 2, kRate, 0.03);
                if (i % 5 == 1) clip = Pcm16Copy(*clip);
                auto& s = stage.Source(clip, "V" + std::to_string(i));
                s.SetLoop(true);
                s.SetVolume(0.3f + 0.03f * static_cast<float>(i));
                s.SetPan(-1.0f + 0.08f * static_cast<float>(i));
                if (i % 4 == 3) s.SetPitch(1.0f + 0.05f * static_cast<float>(i));
                // Every (groups + 1)th voice goes to the listener directly.
                const int to = i % (groups + 1);
                if (to < groups) s.SetOutputGroup(rows[static_cast<std::size_t>(to)]);
                if (only < 0 || only == i) s.Play();
            }
            return stage.Render(2000);
        };
        const auto together = render(-1);
        std::vector<double> sum(together.size(), 0.0);
        for (int i = 0; i < kVoices; ++i) {
            const auto alone = render(i);
            for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += alone[k];
        }
        for (std::size_t k = 0; k < sum.size(); ++k) ASSERT_NEAR(together[k], sum[k], 1e-6) << groups << " groups, " << k;
        EXPECT_FALSE(Silent(together));
    }
}

// One voice of the scene below: its clip and how it plays.
struct VoiceCase {
    const char* what;
    int channels = 2;
    bool pcm16 = false;
    bool loop = true;
    std::int64_t frames = 3000;  // of its clip
    float pitch = 1.0f;
    float pan = 0.0f;
    double startAt = 0;     // clock time of its start (0: at once)
    double endAt = 0;       // clock time of a scheduled end (0: none)
    float volumeLater = 0;  // a volume it glides to after the first render (0: none)
};

TEST(AudioMixer, ASceneSumsItsVoicesInTheirOrderWhateverTheBufferSize) {
    // The fast paths (voices read in place and mixed several at a time) and the general one
    // (events inside a block, glides, other rates and shapes) must make exactly what adding the
    // voices one after another makes, so that the buffer size changes nothing.
    const std::vector<VoiceCase> cases = {
        {"rate 1, float stereo"},
        {"rate 1, 16-bit stereo", 2, true},
        {"rate 1, float again, after a 16-bit one", 2, false, true, 2500},
        {"rate 1, 16-bit, another length", 2, true, true, 4100},
        {"mono", 1},
        {"three channels", 3},
        {"rate 1.37", 2, false, true, 3000, 1.37f},
        {"rate 0.5, 16-bit", 2, true, true, 3000, 0.5f},
        {"panned left", 2, false, true, 3000, 1.0f, -0.7f},
        {"panned right, 16-bit", 2, true, true, 3000, 1.0f, 0.4f},
        {"starts inside a block", 2, false, true, 3000, 1.0f, 0.0f, 1234.0 / kRate},
        {"ends inside a block", 2, false, true, 3000, 1.0f, 0.0f, 0.0, 3210.0 / kRate},
        {"a one-time clip ending inside a block", 2, false, false, 2777},
        {"glides to another volume", 2, false, true, 3000, 1.0f, 0.2f, 0.0, 0.0, 0.9f},
        {"16-bit, glides", 2, true, true, 3300, 1.0f, 0.0f, 0.0, 0.0, 0.3f},
        // Voices that start together, or glide together, share the rest of the block.
        {"starts with the other inside a block", 2, false, true, 2900, 1.0f, 0.3f, 1234.0 / kRate},
        {"16-bit, starts with them", 2, true, true, 3100, 1.0f, 0.0f, 1234.0 / kRate},
        {"rate 0.8, starts with them", 2, false, true, 3000, 0.8f, 0.0f, 1234.0 / kRate},
        {"glides with the others", 2, false, true, 2600, 1.0f, -0.2f, 0.0, 0.0, 0.5f},
        {"rate 1, float stereo, last", 2, false, true, 1900},
    };
    auto render = [&cases](int bufferFrames, int only) {
        Stage stage(bufferFrames);
        std::vector<engine::AudioSource*> sources;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const VoiceCase& c = cases[i];
            auto clip = Sine(c.frames, 5 + static_cast<double>(i), c.channels, kRate, 0.05);
            if (c.pcm16) clip = Pcm16Copy(*clip);
            auto& s = stage.Source(clip, c.what);
            s.SetLoop(c.loop);
            s.SetPitch(c.pitch);
            s.SetPan(c.pan);
            s.SetVolume(0.8f);
            if (only < 0 || only == static_cast<int>(i)) {
                s.PlayScheduled(c.startAt);
                if (c.endAt > 0) s.SetScheduledEndTime(c.endAt);
            }
            sources.push_back(&s);
        }
        auto out = stage.Render(2100);
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (cases[i].volumeLater > 0) sources[i]->SetVolume(cases[i].volumeLater);
        const auto more = stage.Render(5000);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    const auto reference = render(256, -1);
    EXPECT_FALSE(Silent(reference));
    for (int size : {1, 64, 100, 1000, 4096}) EXPECT_EQ(render(size, -1), reference) << "buffer " << size;
    // The voice played last comes first.
    std::vector<float> sum(reference.size(), 0.0f);
    for (int i = static_cast<int>(cases.size()) - 1; i >= 0; --i) {
        const auto alone = render(256, i);
        EXPECT_FALSE(Silent(alone)) << cases[static_cast<std::size_t>(i)].what;
        for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += alone[k];
    }
    for (std::size_t k = 0; k < sum.size(); ++k) ASSERT_EQ(reference[k], sum[k]) << "value " << k;
}

TEST(AudioMixer, AChangeToAVoiceThatStreamsOnUnchangedIsHeardFromTheNextBuffer) {
    // A voice that went on unchanged through the last buffer is mixed from what that buffer left
    // of it; whatever then changes it (a setting, its group's pitch, its clip, its source going
    // away) must sound from the next buffer, while the voices around it stream on.
    constexpr std::int64_t kFrames = 40'000, kAt = 1024;  // where the voice is when it changes
    constexpr std::int64_t kGlide = 64;                  // frames a change of gain takes
    const auto ramp = [](std::int64_t frame) { return 0.5f * (static_cast<float>(frame + 1) / kFrames); };
    struct Case {
        const char* what;
        std::function<void(Stage&, engine::AudioSource&, engine::AudioMixerGroup&)> change;
        // The value of frame k (0 = the first after the change) on a channel, from frame `from`.
        std::function<float(std::int64_t k, int channel)> expected;
        std::int64_t from = 0;
    };
    const std::vector<Case> cases = {
        {"unchanged", [](Stage&, engine::AudioSource&, engine::AudioMixerGroup&) {},
         [&](std::int64_t k, int) { return ramp(kAt + k); }},
        {"sought", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) { s.SetTimeSamples(30'000); },
         [&](std::int64_t k, int) { return ramp(30'000 + k); }},
        {"quieter", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) { s.SetVolume(0.25f); },
         [&](std::int64_t k, int) { return 0.5f * ramp(kAt + k); }, kGlide},
        {"muted", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) { s.SetMute(true); },
         [](std::int64_t, int) { return 0.0f; }, kGlide},
        {"panned left", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) { s.SetPan(-1.0f); },
         [&](std::int64_t k, int channel) { return channel == 0 ? ramp(kAt + k) : 0.0f; },
         kGlide},
        {"an octave up", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) { s.SetPitch(2.0f); },
         [&](std::int64_t k, int) { return ramp(kAt + 2 * k); }},
        {"its group an octave up", [](Stage&, engine::AudioSource&, engine::AudioMixerGroup& g) { g.SetPitch(2.0f); },
         [&](std::int64_t k, int) { return ramp(kAt + 2 * k); }},
        {"stopped", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) { s.Stop(); },
         [](std::int64_t, int) { return 0.0f; }},
        {"paused", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) { s.Pause(); },
         [](std::int64_t, int) { return 0.0f; }},
        {"given another clip", [](Stage&, engine::AudioSource& s, engine::AudioMixerGroup&) {
             s.SetClip(Constant(kFrames, 0.75f, 2));
             s.Play();
         },
         [](std::int64_t, int) { return 0.375f; }},
        {"its clip written", [&](Stage& stage, engine::AudioSource& s, engine::AudioMixerGroup&) {
             ASSERT_TRUE(s.Clip()->SetData(std::vector<float>(static_cast<std::size_t>(kFrames) * 2, 0.25f), 0));
             stage.engine.Update();
         },
         [](std::int64_t, int) { return 0.125f; }},
        {"destroyed, a one-shot of it sounding", [](Stage& stage, engine::AudioSource& s, engine::AudioMixerGroup&) {
             stage.runtime.Destroy(&s.GetObject());
             stage.runtime.FlushDestroys();
         },
         [](std::int64_t, int) { return 0.0f; }},
    };
    for (const Case& c : cases) {
        Stage stage(256);
        auto& group = stage.engine.CreateMixer("Rows").CreateGroup("Row");
        // Voices of silence stream before and after it (the last played comes first).
        std::vector<engine::AudioSource*> others;
        const auto silence = [&] {
            auto& o = stage.Source(Constant(kFrames, 0.0f, 2), "Silence");
            o.SetLoop(true);
            o.Play();
        };
        for (int i = 0; i < 4; ++i) silence();
        auto& source = stage.Source(Ramp(kFrames, 2), c.what);
        source.SetVolume(0.5f);
        source.SetOutputGroup(&group);
        source.Play();
        // A one-shot of silence from the same source, that streams in place too.
        source.PlayOneShot(Constant(kFrames, 0.0f, 2));
        for (int i = 0; i < 4; ++i) silence();
        stage.Render(kAt);
        c.change(stage, source, group);
        const auto out = stage.Render(512);
        for (std::int64_t k = c.from; k < 512; ++k)
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_EQ(out[static_cast<std::size_t>(2 * k + channel)], c.expected(k, channel))
                    << c.what << ", frame " << k << ", channel " << channel;
    }
}

// Mixes random voices of samples of type T through both builds and checks them against the sum.
template <class T>
void CheckMixKernel(float scale) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int count = 1; count <= engine::audio_detail::kMixBatch; ++count) {
        for (int frames : {1, 3, 4, 5, 257, engine::AudioEngine::kMaxBlockFrames}) {
            const auto values = static_cast<std::size_t>(frames) * 2;
            std::vector<std::vector<T>> samples(static_cast<std::size_t>(count), std::vector<T>(values));
            std::vector<engine::audio_detail::MixInputOf<T>> inputs;
            for (auto& s : samples) {
                for (T& v : s) v = static_cast<T>(d(rng) / scale);
                inputs.push_back({s.data(), d(rng), d(rng)});
            }
            std::vector<float> start(values);
            for (float& v : start) v = d(rng);
            auto baseline = start, avx2 = start;
            const bool both = engine::audio_detail::MixVoicesVariants(inputs.data(), count, frames, baseline.data(),
                                                                      avx2.data());
            auto chosen = start;
            engine::audio_detail::MixVoices(inputs.data(), count, frames, chosen.data());
            for (std::size_t k = 0; k < values; ++k) {
                double expected = start[k];
                for (const auto& in : inputs)
                    expected += static_cast<double>(in.samples[k]) * scale * (k % 2 ? in.gainR : in.gainL);
                ASSERT_NEAR(baseline[k], expected, 1e-6) << count << " voices, " << frames << " frames, value " << k;
                if (both) {
                    ASSERT_NEAR(avx2[k], baseline[k], 1e-6) << count << " voices, " << frames << " frames";
                }
                ASSERT_TRUE(chosen[k] == baseline[k] || (both && chosen[k] == avx2[k]));
                // Exactly the voices added one after another, each sample scaled to a float and
                // times its gain.
                float inTurn = start[k];
                for (const auto& in : inputs)
                    inTurn += static_cast<float>(in.samples[k]) * scale * (k % 2 ? in.gainR : in.gainL);
                ASSERT_EQ(baseline[k], inTurn) << count << " voices, " << frames << " frames, value " << k;
                if (both) {
                    ASSERT_EQ(avx2[k], inTurn) << count << " voices, " << frames << " frames, value " << k;
                }
            }
        }
    }
}

TEST(MixKernel, TheAvx2AndBaselineBuildsAgreeWithTheSumOfTheVoices) {
    CheckMixKernel<float>(1.0f);
    CheckMixKernel<std::int16_t>(engine::ClipSamples::kPcm16Scale);
}

TEST(MixKernel, ASixteenBitClipPlaysExactlyAsTheSameValuesAsFloats) {
    // The in-place path for 16-bit clips folds their scale into the gain; the output must be what
    // the float path makes of the same values, bit for bit, at gains and pans that are not powers
    // of two, held and gliding.
    auto render = [](bool pcm16) {
        Stage stage(300);
        auto floats = Pcm16Copy(*Sine(4000, 7, 2, kRate, 0.8));
        auto clip = pcm16 ? floats : engine::AudioClip::FromSamples("same", floats->Data(), 2, kRate);
        auto& s = stage.Source(clip, "V");
        s.SetLoop(true);
        s.SetVolume(0.37f);
        s.SetPan(0.3f);
        s.Play();
        auto out = stage.Render(700);
        s.SetVolume(0.61f);
        const auto more = stage.Render(900);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    const auto a = render(true), b = render(false);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) ASSERT_EQ(a[k], b[k]) << k;
    EXPECT_FALSE(Silent(a));
}

// Interpolates a random clip of samples of type T through both builds.
template <class T>
void CheckCubicBuilds(float scale) {
    // Runs shorter and longer than the AVX2 build's chunks, at rates below and above 1, from
    // whole and fractional positions: every value as the baseline makes it.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<T> clip(2 * 5000);
    for (T& v : clip) v = static_cast<T>(d(rng) / scale);
    for (double step : {0.25, 0.5 + 1e-9, 1.0, 1.37, 2.0, 3.9}) {
        for (double pos : {1.0, 1.5, 17.123456789}) {
            for (int count : {1, 7, 64, 65, 200, 1000}) {
                if (pos + step * count >= 5000 - 3) continue;
                std::vector<float> baseline(2 * static_cast<std::size_t>(count)), avx2(baseline.size());
                if (!engine::audio_detail::CubicStereoVariants(clip.data(), pos, step, count, baseline.data(),
                                                               avx2.data()))
                    GTEST_SKIP() << "no AVX2 here";
                for (std::size_t k = 0; k < baseline.size(); ++k)
                    ASSERT_EQ(baseline[k], avx2[k]) << "step " << step << ", from " << pos << ", value " << k;
                // The baseline is the cubic itself: at a whole position it is the frame there.
                if (pos == 1.0) {
                    ASSERT_EQ(baseline[0], static_cast<float>(clip[2]) * scale);
                    ASSERT_EQ(baseline[1], static_cast<float>(clip[3]) * scale);
                }
            }
        }
    }
}

TEST(MixKernel, TheCubicInterpolationBuildsAgreeBitForBit) {
    CheckCubicBuilds<float>(1.0f);
    CheckCubicBuilds<std::int16_t>(engine::ClipSamples::kPcm16Scale);
}
