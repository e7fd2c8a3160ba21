#pragma once

namespace platform::headless {

// What a test program needs before it builds engine objects: the picture codec and a
// headless view at the default size.
void installForTests();

}  // namespace platform::headless
