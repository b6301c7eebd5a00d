/*
 * Saves and loads recorded steps as a JSON object holding a format key with its version and a
 * steps array; each step has an event string and may carry a descriptor converted by
 * DescriptorToJson and DescriptorFromJson. Writing builds the whole JSON first and hands it to
 * ReplaceFile. Reading checks the structure piece by piece and reports each failure as a
 * runtime_error naming the file and, for steps, the field.
 */
#include "RecordedActions.h"

#include "DescriptorJson.h"
#include "ReplaceFile.h"

#include <filesystem>
#include <fstream>

namespace platform {

namespace {

constexpr const char* kFormatKey = "dozeridActions";
constexpr int kFormatVersion = 1;

} // namespace

void WriteRecordedActions(const std::string& path, const std::vector<RecordedStep>& steps)
{
    Json json = {{kFormatKey, kFormatVersion}, {"steps", Json::array()}};
    for (const RecordedStep& step : steps) {
        Json entry = {{"event", step.event}};
        // A step without a descriptor is written with only its event and reads back with none.
        if (step.descriptor)
            entry["descriptor"] = DescriptorToJson(*step.descriptor);
        json["steps"].push_back(entry);
    }
    try {
        // The callback writes to the path ReplaceFile hands it, and a failed flush throws so the
        // write counts as failed; each exception is re-thrown below with the target path.
        ReplaceFile(path, [&](const std::string& temporaryPath) {
            std::ofstream out(temporaryPath, std::ios::trunc);
            out << json.dump(2) << "\n";
            if (!out.flush())
                throw std::runtime_error("writing failed");
        });
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": cannot be written: " + error.what());
    }
}

std::vector<RecordedStep> ReadRecordedActions(const std::string& path)
{
    std::error_code error;
    // A folder is refused with its own message before opening; the error_code form keeps
    // is_directory from throwing.
    if (std::filesystem::is_directory(path, error))
        throw std::runtime_error(path + ": is a folder, not a recorded action file");
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be opened");
    Json json;
    try {
        json = Json::parse(in);
    } catch (const Json::exception& error) {
        // Not only syntax errors: a number too large for any type is refused as well.
        throw std::runtime_error(path + ": not a recorded action file: " + error.what());
    }
    // Compared as JSON values, so a version of another type is refused rather than converted.
    if (!json.is_object() || !json.contains(kFormatKey) || json[kFormatKey] != kFormatVersion
        || !json.contains("steps") || !json["steps"].is_array())
        throw std::runtime_error(path + ": not a recorded action file of this version (expected \""
            + std::string(kFormatKey) + "\": " + std::to_string(kFormatVersion) + " and a list of steps)");
    // An empty steps list is refused rather than returned empty.
    if (json["steps"].empty())
        throw std::runtime_error(path + ": holds no steps, so there is nothing to replay");
    std::vector<RecordedStep> steps;
    for (std::size_t i = 0; i < json["steps"].size(); ++i) {
        const Json& entry = json["steps"][i];
        // Messages name the entry, such as steps[2].event.
        const std::string field = "steps[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("event") || !entry["event"].is_string()
            || entry["event"].get<std::string>().empty())
            throw std::runtime_error(path + ": " + field + ".event: must be a non-empty string");
        RecordedStep step {entry["event"].get<std::string>(), std::nullopt};
        if (entry.contains("descriptor")) {
            try {
                // Passing the field label makes descriptor errors point to an entry such as
                // steps[2].descriptor.
                step.descriptor = DescriptorFromJson(entry["descriptor"], field + ".descriptor");
            } catch (const DescriptorJsonError& error) {
                throw std::runtime_error(path + ": " + error.what());
            }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

} // namespace platform
