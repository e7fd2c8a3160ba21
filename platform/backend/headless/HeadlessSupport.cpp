/*
 * Sets up picture handling for tests by installing the SDL codec.
 */
#include "platform/backend/headless/HeadlessSupport.h"

#include "platform/backend/sdl/SdlImageCodec.h"

namespace platform::headless {

void installForTests() {
    sdl::installImageCodec();
}

}  // namespace platform::headless
