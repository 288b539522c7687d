// qs_samplegen OUTDIR: synthesizes every built-in sample pack into OUTDIR/<pack folder>/ and
// writes OUTDIR/packs.txt with the pack folders in chooser order. The same program writes the
// same bytes on every run.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "resources/BuiltinContent.h"
#include "tools/samplegen/Packs.h"
#include "tools/samplegen/Wav.h"

namespace fs = std::filesystem;
using namespace samplegen;

namespace {

bool PlainName(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Everything wrong with the pack list: folders out of step with the names the app uses, names
// the file-name rule or the pattern texts could not carry, a clip name used twice in one type.
std::vector<std::string> Problems(const std::vector<PackDef>& packs) {
    std::vector<std::string> problems;
    if (packs.size() != content::kBuiltinPacks.size()) problems.push_back("wrong number of packs");
    std::set<std::string> seen;
    for (size_t i = 0; i < packs.size(); ++i) {
        if (i < content::kBuiltinPacks.size() && packs[i].folder != content::kBuiltinPacks[i].folder)
            problems.push_back("pack " + std::to_string(i) + " is " + packs[i].folder);
        for (const SampleDef& s : packs[i].samples) {
            if (!PlainName(s.name)) problems.push_back("bad name " + s.name);
            if (content::kTypeLetters.find(s.type) == std::string_view::npos)
                problems.push_back("bad type letter for " + s.name);
            if (!seen.insert(s.name + "_" + s.type).second) problems.push_back("name used twice: " + s.name);
        }
    }
    return problems;
}

// Synthesizes one pack into its folder, removing sample files the pack no longer has.
std::string WritePack(const PackDef& pack, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + ": " + ec.message();
    std::set<std::string> files;
    for (const SampleDef& s : pack.samples) {
        std::string file = s.name + "_" + s.type + ".wav";
        files.insert(file);
        Noise noise(SeedOf(pack.folder + "/" + file));
        Buffer sound = s.make(noise);
        if (pack.character) pack.character(sound, s.type, noise);
        std::string error = WriteFile(folder / file, WavBytes(Finish(std::move(sound))));
        if (!error.empty()) return error;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".wav" && !files.count(name)) fs::remove(entry.path(), ec);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qs_samplegen OUTDIR\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    fs::path out = argv[1];
    std::vector<PackDef> packs = BuiltinPacks();
    std::vector<std::string> problems = Problems(packs);
    for (const std::string& p : problems) std::fprintf(stderr, "qs_samplegen: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    // Packs are independent (each sample is seeded by its own name), so they can be made side
    // by side without changing a byte.
    std::vector<std::string> errors(packs.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < packs.size(); ++i)
        workers.emplace_back([&, i] { errors[i] = WritePack(packs[i], out / packs[i].folder); });
    for (std::thread& w : workers) w.join();
    for (const std::string& e : errors) {
        if (e.empty()) continue;
        std::fprintf(stderr, "qs_samplegen: %s\n", e.c_str());
        return 1;
    }

    std::string list;
    for (const PackDef& p : packs) list += p.folder + "\n";
    std::string error = WriteFile(out / "packs.txt", list);
    if (!error.empty()) {
        std::fprintf(stderr, "qs_samplegen: %s\n", error.c_str());
        return 1;
    }
    size_t count = 0;
    for (const PackDef& p : packs) count += p.samples.size();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("qs_samplegen: %zu samples in %zu packs, %.2f s\n", count, packs.size(), seconds);
    return 0;
}
