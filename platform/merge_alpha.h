// Puts a grey alpha picture into a colour picture's alpha bytes: what the
// bitmap fonts of the engine and of the window objects build their strips with.
#pragma once
#include <cstdint>

class Image;

// The alpha image is resized to the colour image's size when they differ and
// made grey (format 9); the colour image becomes format 32 and takes each
// grey byte as the alpha byte of its pixel. 1 done; 0 unless both images are
// given and usable.
std::int32_t MergeAlpha(Image* colour, Image* alpha);
