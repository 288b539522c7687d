// The help page's search over a page of 2,000 text boxes of about 180 characters each (one in
// ten holds the searched word): one search, from reading the field to the marked texts, the
// counter and the scroll to the first match. Two searches alternate, so each one marks and
// puts back texts as a new search does. Goal: under 5 ms.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"
#include "shell/LearnHow.h"

using namespace engine;

namespace {

struct HelpPage {
    Runtime rt;
    LearnHow* learn = nullptr;
    InputField* field = nullptr;

    explicit HelpPage(int boxes) {
        Object& root = MakeCanvas(rt, "Canvas").GetObject();
        const float box = 60;
        ScrollRect& view = MakeScrollView(root, "Page", {0, 0, 1000, 800}, box * static_cast<float>(boxes));
        Object& content = *view.Content();
        const char* words[] = {"Kick", "snare", "Hat", "tom", "Clap", "Pattern", "song", "Tempo", "Café", "Straße", "鼓"};
        for (int i = 0; i < boxes; ++i) {
            std::string text = "Paragraph " + std::to_string(i) + ": ";
            for (int w = 0; text.size() < 170; ++w) {
                text += words[(i * 7 + w * 3) % 11];
                text += ' ';
            }
            if (i % 10 == 0) text += "Swing the groove.";
            MakeText(content, "Box" + std::to_string(i), {0, box * static_cast<float>(boxes - i - 1), 960, box}, text, 20);
        }
        learn = &content.AddComponent<LearnHow>();
        learn->verticalSlider = &view;
        field = &MakeInputField(root, "Search", {0, 900, 400, 40});
        learn->searchBox = field;
        learn->foundText = &MakeText(root, "Found", {420, 900, 100, 40}, "");
        rt.RunFrame(TicksPerFrame(60));
    }
};

void SearchHelpPage(benchmark::State& state) {
    HelpPage page(static_cast<int>(state.range(0)));
    const std::string searches[2] = {"GROOVE", "café"};
    int k = 0;
    for (auto _ : state) {
        page.field->SetText(searches[k++ % 2]);
        page.learn->Search();
        benchmark::DoNotOptimize(page.learn->calculatedScrollPositions.data());
    }
}
BENCHMARK(SearchHelpPage)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
