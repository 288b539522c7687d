// A live row of the current pattern written in the grammar of the genre line: what generation
// compares candidate rows with, what modify reads back and what the export's empty test asks.

#include "engine/core/NumberText.h"
#include "engine/ui/Slider.h"
#include "sequencer/Kovra.h"
#include "sequencer/PatternText.h"

std::string KovraBase::GetRowInfo(int i, bool generation) {
    pattern_text::Row row = RowOfCurrent(i);
    if (row.groups.empty()) return "blank";
    if (generation)
        for (pattern_text::Group& g : row.groups) {
            std::string clip, type;
            if (pattern_text::SplitKey(g.key, clip, type)) g.key = type;
        }
    const float tempo = CurrentTempo();
    return engine::FormatGeneral(tempo) + "#" + pattern_text::WriteGenreRow(row);
}
