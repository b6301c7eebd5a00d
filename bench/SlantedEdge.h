// The test picture of the sharpness measurements: a straight edge between two mid-grey
// levels through the centre of the picture, slanted a few degrees from the vertical, with a
// chosen profile across it (the blur of a lens), sampled at pixel centres or averaged over
// each pixel's square (the aperture of a sensor's pixel).
#pragma once

#include "EdgeAnalysis.h"

#include <functional>

struct SlantedEdge {
    int width = 480;
    int height = 320;
    double angle = 5; // degrees from the vertical; the bottom end leans to the right
    double dark = 0.25; // levels far from the edge, 0 to 1
    double light = 0.75;
};

// The level across the edge from 0 far on the dark side to 1 far on the light side, at a
// signed distance in pixels from it (positive on the light side, which is on the right).
using EdgeProfile = std::function<double(double distance)>;

// The profile a Gaussian lens blur of sigma pixels gives a sharp edge.
double GaussianEdge(double distance, double sigma);

enum class Aperture { Point, Pixel };

Plane RenderSlantedEdge(const SlantedEdge& edge, const EdgeProfile& profile, Aperture aperture);

// The chart as a band across the middle third of a picture three times its height, whose rows
// above and below are the scene's (the middle of the scene, cut to the chart's width): a chart
// photographed within a scene, for measurements of the whole picture.
Plane PlaceInScene(const Plane& chart, const Plane& scene);
