// How large a picture is, from its file's header alone.
#pragma once

#include <cstdint>
#include <string>

// Width times height as the file's header says; 0 when the header cannot be read (opening the
// picture will say why).
uint64_t PicturePixels(const std::string& path);
