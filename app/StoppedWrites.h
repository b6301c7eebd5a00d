// Clearing away what writers of a batch's results left when they were killed.
#pragma once

#include <string>
#include <vector>

// Removes, from the folders of `targets`, the temporary files that writers of those targets
// left when killed before they could remove them. Call it only when no writer of them is at
// work.
void RemoveStoppedWrites(const std::vector<std::string>& targets);
