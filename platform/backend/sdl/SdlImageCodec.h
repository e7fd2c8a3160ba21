#pragma once

namespace platform::sdl {

// Installs PNG (and other formats SDL2_image reads) decoding and PNG writing.
void installImageCodec();

}  // namespace platform::sdl
