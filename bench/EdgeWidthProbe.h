// The processor plug-in's edge-width measure of pictures: the plug-in is played in its
// measure-and-store form, as the measured capture effects play it, and the value it leaves
// in the descriptor registry is read back.
#pragma once

#include <string>
#include <vector>

// One value per picture, in order. Throws std::runtime_error when a picture cannot be measured.
std::vector<double> ProcessorEdgeWidths(const std::string& pluginsFolder, const std::vector<std::string>& paths);
