#pragma once
// What a run that ended without warning (a kill, a power cut) left in the data folder: the
// temporary files of its writers. At start, while the app holds the data folder's lock (so no
// temporary file there has a live writer), a take cut off in "Recordings" is kept as
// "<name> (recovered).wav" with a log line, and every other temporary file of the app's naming
// in its own folders is deleted.

#include <filesystem>

void RecoverLeftovers(const std::filesystem::path& dataFolder);
