// The image-data reader plug-in as built, which the preview reads pixels through.
#pragma once

#include "Host.h"

#include <string>

// Loads the reader into host from folder (made if needed), where it is linked.
void LoadImageDataReader(platform::Host& host, const std::string& folder);
