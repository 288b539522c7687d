#pragma once
// The frame of a project file: the sequencer block ("KV-" and the pattern count, one pattern
// string per pattern), the effects block ("FX-" and the channel count, one line per channel)
// and the tempo, one text per line, each ending with a line feed, UTF-8 without a byte-order
// mark. The blocks' own lines are their owners' to write and to check; this reads the frame
// around them and refuses a file whose counts or lines do not add up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace project_file {

struct Project {
    std::vector<std::string> patterns;  // the sequencer block without its header
    std::vector<std::string> effects;   // the effects block without its header
    float tempo = 120;
};

// The file's text: every line of both blocks (headers included), then the tempo in the
// shortest general form ("120", "97.5").
std::string Write(const std::vector<std::string>& sequencerBlock, const std::vector<std::string>& effectsBlock,
                  float tempo);

struct ProjectRead {
    std::optional<Project> project;  // nothing: refused
    std::string problem;             // why, when refused
};
ProjectRead Read(std::string_view bytes);

// A line ends at a line feed, a carriage return and line feed, or a lone carriage return; a
// final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace project_file
