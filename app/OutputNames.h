// Where each picture of a batch is written: a name pattern under the output folder.
#pragma once

#include "InputList.h"

#include <string>
#include <vector>

// The pattern when none is given: the picture's subfolder and its own name.
constexpr const char* kDefaultNamePattern = "{dir}/{name}.{ext}";

// A pattern of the result's path under the output folder, with the placeholders {dir} (the
// picture's subfolder below the folder it was found in), {name} (its file name without the
// extension) and {ext} (its extension without the dot). Throws UsageError for an unknown
// placeholder or a pattern that would leave the output folder.
class NamePattern {
public:
    explicit NamePattern(std::string pattern);

    // The result's path under folder; with layers, its extension is ".ora".
    std::string Target(const InputPicture& picture, const std::string& folder, bool layers) const;

private:
    std::string pattern;
};

// Refuses (UsageError) a run in which two pictures would be written to one file, naming both
// and the file. targets[i] is the result of pictures[i].
void CheckDistinctTargets(const std::vector<InputPicture>& pictures, const std::vector<std::string>& targets);
