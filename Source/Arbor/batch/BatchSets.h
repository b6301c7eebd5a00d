// Batch sets: saved batch lists, one ".vrs" text file each in the user's batch set
// folder. One line per entry, fields separated by tabs: module, set, effect, then (with a
// resize step or a mask) the annotation, width and height in pixels, width and height in
// points, resolution, resample y/n, and the mask mode when there is one.
#pragma once

#include "Arrays.h"
#include "VireoResize.h"

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

// The batch set folder, "Norvane Dozerid Batch Sets" in the user's configuration folder,
// ending with a slash; created when missing.
std::string GetBatchPath();

// The names of all batch sets, in the folder's order.
std::vector<std::string> ListBatchSets();

// Why name cannot name a batch set (it would leave the folder, or is empty); empty when it can.
std::string BatchSetNameProblem(const std::string& name);

class BatchItem {
public:
    // Copies the texts and, when given, the resize step.
    BatchItem(const char* moduleName, const char* setName, const char* effectName, const VireoResize* resize,
        int maskMode);

    // Module, newline, set, newline, effect; then a tab and the annotation of the resize
    // step (sizes in the host's ruler units, points through resolution when the step has
    // none) and of the mask mode, when there are any.
    std::string GetDisplayString(double resolution) const;

    std::string moduleName;
    std::string setName;
    std::string effectName;
    std::unique_ptr<VireoResize> resize;
    int maskMode; // 0 none, 1 shows the effect, 2 hides it
};

class BatchSet {
public:
    // Writes the set named name (aside, then renamed into place); false when the file
    // cannot be written or the name is refused. The annotation field shows sizes in points
    // through resolution, as the batch list does.
    bool Write(const std::string& name, double resolution = 0) const;
    // Appends the entries of the set named name; false when it cannot be opened, the name
    // is refused or a line holds a value no entry can have (`problem` then says which line
    // and why, when given).
    bool Read(const std::string& name, std::string* problem = nullptr);
    // Appends the entries of a batch set file anywhere; false as Read.
    bool ReadFile(const std::string& path, std::string* problem = nullptr);

    PtrArray<BatchItem> items;
};

// The batch sets of the folder, one name after another.
class BatchSets {
public:
    BatchSets() = default;
    ~BatchSets();
    BatchSets(const BatchSets&) = delete;
    BatchSets& operator=(const BatchSets&) = delete;

    // The next name (file name without ".vrs"), or empty when none is left.
    std::string GetNextBatchSet();
    // Removes the set's file; true when it was removed.
    bool DeleteBatchSet(const std::string& name);

private:
    DIR* listing = nullptr;
    bool opened = false;
};
